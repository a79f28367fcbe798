// Backgrounds that cover their parent (the screen) without distortion, cropped at the two sides
// or at top and bottom: ExpandBgBySizeDelta grows the image's rectangle, ExpandBgByScale scales
// the image at its native size. Each applies when it starts and again when the screen's size
// changes.
#pragma once
#include "engine/core/Fields.h"

class ExpandBgBySizeDelta : public engine::Component {
    ENGINE_COMPONENT(ExpandBgBySizeDelta)
public:
    void Apply();

protected:
    void Start() override;

private:
    engine::Connection resized_;
};

class ExpandBgByScale : public engine::Component {
    ENGINE_COMPONENT(ExpandBgByScale)
public:
    void Apply();

protected:
    void Start() override;

private:
    engine::Connection resized_;
};
