// A text script that drives the host as a player would, one step per line ("#" starts a comment):
//   wait N            let N frames pass          wait Ss        let S seconds of engine time pass
//   move X Y          move the mouse to (X, Y)   (pixels of the screen, may be negative)
//   press B X Y       press mouse button B (left, right or middle) at (X, Y)
//   release B X Y     release it
//   click B X Y       press and release
//   doubleclick X Y   two left clicks at once: the second arrives as a double click
//   key NAME          press and release a key by name (W, Up, F5, Escape, Space, +, ...)
//   keydown NAME      keyup NAME
//   command N         press and release the first key bound to command N
//   screenshot FILE   write the last frame shown as a PNG file
//   quit              end the program
// Steps run at the start of a frame, before the window's messages are pumped, until a wait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ScriptAction {
    Wait,
    WaitSeconds,
    Move,
    Press,
    Release,
    Click,
    DoubleClick,
    Key,
    KeyDown,
    KeyUp,
    Command,
    Screenshot,
    Quit,
};

struct ScriptStep {
    ScriptAction _action = ScriptAction::Wait;
    int _line = 0;
    int _button = 0; // 0 left, 1 right, 2 middle
    int _x = 0;
    int _y = 0;
    long _count = 0;     // frames, command number
    double _seconds = 0; // WaitSeconds
    uint32_t _key = 0;   // virtual-key code
    std::string _file;   // Screenshot
};

// What the steps act on.
class ScriptTarget {
public:
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseButton(int button, bool down, int x, int y) = 0;
    virtual void Key(uint32_t key, bool down) = 0;
    // The key bound to a command, 0 when none.
    virtual uint32_t KeyForCommand(long command) = 0;
    // False with the reason when the picture could not be written.
    virtual bool Screenshot(const std::string& file, std::string* error) = 0;
    virtual void Quit() = 0;
    virtual double Now() = 0; // engine seconds

protected:
    virtual ~ScriptTarget() = default;
};

class InputScript {
public:
    // False with "FILE:LINE: reason" for the first line it cannot read.
    bool Parse(const std::string& text, const std::string& fileName, std::string* error);
    bool Load(const std::string& fileName, std::string* error);

    // Runs steps until a wait or the end. False with "FILE:LINE: reason" when a step fails.
    bool RunFrame(ScriptTarget& target, std::string* error);
    bool Finished() const { return _next >= _steps.size() && _waitFrames == 0 && _waitUntil < 0; }
    const std::vector<ScriptStep>& Steps() const { return _steps; }

private:
    std::string Where(const ScriptStep& step) const;

    std::vector<ScriptStep> _steps;
    std::string _fileName;
    size_t _next = 0;
    long _waitFrames = 0;
    double _waitUntil = -1.0;
};

} // namespace engine
