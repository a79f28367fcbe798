/* Composes check pictures from SVGs rasterised exactly as the game's loader does
   (SDL2_image), so a whole folder can be looked at in one picture.
   Usage: sheet OUT.png WIDTH HEIGHT RRGGBB [BOX RRGGBB X Y W H]... [SVG X Y W H]...
   Each SVG is rasterised at W x H (0 0 = its own size) and drawn with its
   alpha with its top-left corner at (X, Y); BOX fills a plain rectangle. */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Uint32 Colour(SDL_Surface* s, const char* hex) {
    unsigned v = (unsigned)strtoul(hex, NULL, 16);
    return SDL_MapRGBA(s->format, (v >> 16) & 255, (v >> 8) & 255, v & 255, 255);
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s OUT.png WIDTH HEIGHT RRGGBB [SVG X Y W H]...\n", argv[0]);
        return 2;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, atoi(argv[2]), atoi(argv[3]), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(out, NULL, Colour(out, argv[4]));
    for (int i = 5; i < argc;) {
        if (strcmp(argv[i], "BOX") == 0 && i + 5 < argc) {
            SDL_Rect r = {atoi(argv[i + 2]), atoi(argv[i + 3]), atoi(argv[i + 4]), atoi(argv[i + 5])};
            SDL_FillRect(out, &r, Colour(out, argv[i + 1]));
            i += 6;
            continue;
        }
        if (i + 4 >= argc) { fprintf(stderr, "incomplete entry at %s\n", argv[i]); return 2; }
        SDL_RWops* rw = SDL_RWFromFile(argv[i], "rb");
        if (!rw) { fprintf(stderr, "cannot open %s\n", argv[i]); return 1; }
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, atoi(argv[i + 3]), atoi(argv[i + 4]));
        SDL_RWclose(rw);
        if (!s) { fprintf(stderr, "cannot rasterise %s: %s\n", argv[i], IMG_GetError()); return 1; }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect at = {atoi(argv[i + 1]), atoi(argv[i + 2]), s->w, s->h};
        SDL_BlitSurface(s, NULL, out, &at);
        SDL_FreeSurface(s);
        i += 5;
    }
    if (IMG_SavePNG(out, argv[1]) != 0) { fprintf(stderr, "cannot write %s\n", argv[1]); return 1; }
    SDL_FreeSurface(out);
    return 0;
}
