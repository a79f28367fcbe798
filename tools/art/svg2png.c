/* Renders an SVG to PNG exactly as the game's loader rasterises it (SDL2_image),
   so artwork can be previewed without starting the game.
   Usage: svg2png IN.svg OUT.png [WIDTH HEIGHT] */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s IN.svg OUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) { fprintf(stderr, "cannot open %s\n", argv[1]); return 1; }
    int w = argc == 5 ? atoi(argv[3]) : 0, h = argc == 5 ? atoi(argv[4]) : 0;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) { fprintf(stderr, "cannot rasterise %s: %s\n", argv[1], IMG_GetError()); return 1; }
    if (IMG_SavePNG(s, argv[2]) != 0) { fprintf(stderr, "cannot write %s\n", argv[2]); return 1; }
    printf("%s: %dx%d\n", argv[2], s->w, s->h);
    SDL_FreeSurface(s);
    return 0;
}
