// Input played as a person would, one command a line, each after the previous:
//   wait SECONDS | tap X Y | tap @path | press X Y | press @path | move X Y | move @path
//   (tap, press and move also take "@path DX DY": that many pixels right and down of the point)
//   release | drag X1 Y1 X2 Y2 SECONDS | drag @from @to SECONDS | drag @from X Y SECONDS
//   back | screenshot FILE | log TEXT | quit
// Coordinates are window pixels from the top-left corner; "#" starts a comment.
// "@path/of/object" stands for the object's point on screen (ScreenPointOf), found when the
// step starts; a path with no object behind it is logged and the step skipped.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class App;
class Object;

struct ScriptStep {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, Back, Screenshot, Log, Quit } kind;
    // The step's points in window pixels, or the paths of the objects they stand for.
    Vec2 a, b;
    std::string pathA, pathB;
    Vec2 offset{0, 0};  // added to the point of pathA
    double seconds = 0;
    std::string text;
    int line = 0;
};

class ScriptPlayer {
public:
    // False with "line N: what is wrong" in `error` when a line cannot be parsed.
    static bool Parse(const std::string& text, std::vector<ScriptStep>& out, std::string& error);
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
    // Feeds this frame's input; call before each frame. False once the script says quit.
    bool BeforeFrame(App& app);
    bool finished() const { return next_ >= steps_.size() && phase_ == 0; }

private:
    bool Start(const ScriptStep& step, App& app);  // true when the step is done at once
    // The step's points on screen now; false (and a warning) when a path finds no object.
    bool Resolve(const ScriptStep& step, Vec2& a, Vec2& b) const;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    int phase_ = 0;  // 0: idle; 1: waiting; 2: tap pressed, release next frame; 3: dragging
    double until_ = 0, startedAt_ = 0;
    Vec2 tapAt_, dragFrom_, dragTo_;
    bool quit_ = false;
};

// An object by path ("Canvas/Screen/Play") in the loaded scenes, then the persistent ones.
Object* FindObjectByPath(const std::string& path);

// Where an object is on screen as drawn now, in window pixels from the top-left corner: the
// centre of its rectangle whatever its pivot, or a plain transform's position, seen through
// the canvas that draws it, else the main camera (else taken as overlay units, y up).
Vec2 ScreenPointOf(const Object& object);

}  // namespace engine
