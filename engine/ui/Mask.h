// A mask by a sprite's shape: clips everything drawn below its object (its children and their
// subtrees) to the outline of the Image on the same object, within any outer mask's clip.
//
// The outline is the image's rectangle with each corner cut along a quarter ellipse that fills
// that corner's nine-slice as drawn (the sprite's border at its pixels per unit, shrunk as a
// sliced image shrinks it): the shape of a rounded-rectangle sprite whose corner arcs fill its
// border. An image without a border, or without a sprite, clips to its rectangle. The image
// itself is drawn only with `showMaskGraphic`; either way it catches pointers like any image.
// Pointers hit the clipped graphics only inside the outline's upright box on screen.
//
// The cut is geometric, without anti-aliasing: a frame drawn over the edge gives it a soft look.
#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Vec.h"

namespace engine {

class Canvas;
class Image;

class Mask : public Component {
    ENGINE_COMPONENT(Mask)
public:
    bool showMaskGraphic = false;
    template <class V>
    void Fields(V& v) {
        v("showMaskGraphic", showMaskGraphic);
    }
    // The outline in screen pixels (origin top-left) on `canvas`: a convex polygon, its corner
    // arcs in steps of a few pixels. Empty when the object has no rectangle.
    void ScreenOutline(const Canvas& canvas, std::vector<Vec2>& out) const;
    // For a mask upright on screen: its box cut into rectangles wholly inside the outline
    // (`plain`: the middle row and the middle of the top and bottom bands) and the four corner
    // boxes where the outline curves (`edged`), in screen pixels. False, with both empty, for a
    // turned or mirrored mask. Lets the renderer keep most of an upright picture one upright
    // quad (a fast blit on the software device) and cut only its corners to the outline.
    bool ScreenPartition(const Canvas& canvas, std::vector<Rect>& plain, std::vector<Rect>& edged) const;
    // The image whose sprite gives the shape, or null.
    const Image* image() const;

private:
    // The corner slices' sizes in the rectangle's units, as a sliced image draws them.
    void Slices(const Rect& r, float& left, float& right, float& bottom, float& top) const;
};

}  // namespace engine
