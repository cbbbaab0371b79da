/*
 * Reads a text script into a list of steps and plays them against a ScriptTarget, a few per frame.
 * Parse checks each line's words and arguments before anything runs, so a typing mistake is
 * reported with its line at load time, while an unbound command or a failed screenshot shows up
 * during play. RunFrame is meant to be called once per frame: it goes on from the saved position
 * until a wait, a quit, a failure or the end. The position and the two kinds of wait are kept in
 * the object between calls.
 */
#include "engine/host/program/InputScript.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/TextTokens.h"
#include "engine/core/client/CommandBindings.h"
#include "engine/media/RegularFile.h"

namespace engine {

using media::ReadRegularFile;

namespace {

bool Integer(const std::string& text, long low, long high, long* out) {
    long value = 0;
    if (!ParseIntWord(text, &value) || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

// The numbers match ScriptStep's _button; an unknown name leaves the caller's value alone.
bool Button(const std::string& name, int* button) {
    static const std::map<std::string, int> buttons = {{"left", 0}, {"right", 1}, {"middle", 2}};
    auto found = buttons.find(name);
    if (found == buttons.end()) {
        return false;
    }
    *button = found->second;
    return true;
}

const std::map<std::string, ScriptAction>& Actions() {
    // WaitSeconds has no word of its own: ReadArguments switches a "wait" step to it when the
    // amount ends in "s".
    static const std::map<std::string, ScriptAction> actions = {
        {"wait", ScriptAction::Wait},
        {"move", ScriptAction::Move},
        {"press", ScriptAction::Press},
        {"release", ScriptAction::Release},
        {"click", ScriptAction::Click},
        {"doubleclick", ScriptAction::DoubleClick},
        {"key", ScriptAction::Key},
        {"keydown", ScriptAction::KeyDown},
        {"keyup", ScriptAction::KeyUp},
        {"command", ScriptAction::Command},
        {"screenshot", ScriptAction::Screenshot},
        {"quit", ScriptAction::Quit},
    };
    return actions;
}

// Reads the words after the action into the step; the reason when they do not fit.
std::string ReadArguments(const std::vector<std::string>& words, ScriptStep* step) {
    // The action word itself is not counted. The line must hold at least one word, or this
    // subtraction wraps round.
    const size_t count = words.size() - 1;
    // Reads two words without checking that they exist, so the callers below test count first and
    // rely on && to stop there.
    auto point = [&](size_t from) {
        long x = 0, y = 0;
        if (!Integer(words[from], -32768, 32767, &x) || !Integer(words[from + 1], -32768, 32767, &y)) {
            return false;
        }
        step->_x = int(x);
        step->_y = int(y);
        return true;
    };
    switch (step->_action) {
    case ScriptAction::Wait: {
        if (count != 1) {
            return "wait needs a number of frames or seconds (\"wait 10\", \"wait 1.5s\")";
        }
        const std::string& amount = words[1];
        // For "1.5s" strtod must stop exactly at the final "s", index 3 of 4 characters; "1x5s"
        // stops at the "x" and is refused. Writing the range test as !(seconds >= 0) also catches
        // NaN, which compares false with everything.
        if (!amount.empty() && amount.back() == 's') {
            char* end = nullptr;
            const double seconds = std::strtod(amount.c_str(), &end);
            if (end != amount.c_str() + amount.size() - 1 || !(seconds >= 0) || seconds > 1e6) {
                return "bad number of seconds \"" + amount + "\"";
            }
            step->_action = ScriptAction::WaitSeconds;
            step->_seconds = seconds;
        } else if (!Integer(amount, 0, 100000000, &step->_count)) {
            return "bad number of frames \"" + amount + "\"";
        }
        return {};
    }
    case ScriptAction::Move:
        // An empty string means the step was read; any other text is the reason it was not.
        return count == 2 && point(1) ? "" : "move needs X Y";
    case ScriptAction::Press:
    case ScriptAction::Release:
    case ScriptAction::Click:
        return count == 3 && Button(words[1], &step->_button) && point(2)
                   ? ""
                   : words[0] + " needs a button (left, right, middle) and X Y";
    case ScriptAction::DoubleClick:
        return count == 2 && point(1) ? "" : "doubleclick needs X Y";
    case ScriptAction::Key:
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp:
        // Key code 0 stands for an unknown name, so a step that passes has a nonzero key.
        if (count != 1 || (step->_key = CommandBindings::KeyCode(words[1])) == 0) {
            return words[0] + " needs a key name (W, Up, F5, Escape, Space, ...)";
        }
        return {};
    case ScriptAction::Command:
        return count == 1 && Integer(words[1], 1, 999, &step->_count) ? "" : "command needs a command number";
    case ScriptAction::Screenshot:
        if (count != 1) {
            return "screenshot needs a file name";
        }
        step->_file = words[1];
        return {};
    case ScriptAction::Quit:
        return count == 0 ? "" : "quit takes nothing";
    default:
        return "unknown step";
    }
}

} // namespace

// Replaces the steps of an earlier script and starts again at the first. When a line fails, the
// steps before it are already in the list, so a false result means the script should not be
// played.
bool InputScript::Parse(const std::string& text, const std::string& fileName, std::string* error) {
    _fileName = fileName;
    _steps.clear();
    _next = 0;
    std::vector<TextLine> lines;
    std::string why;
    if (!SplitTextLines(text, &lines, &why)) {
        *error = fileName + ": " + why;
        return false;
    }
    for (const TextLine& line : lines) {
        ScriptStep step;
        step._line = line._number;
        auto action = Actions().find(line._words[0]);
        // Assumes the word is unknown until the table has it; ReadArguments then overwrites the
        // reason, with an empty one on success.
        std::string reason = "unknown step \"" + line._words[0] + "\"";
        if (action != Actions().end()) {
            step._action = action->second;
            reason = ReadArguments(line._words, &step);
        }
        if (!reason.empty()) {
            *error = fileName + ":" + std::to_string(line._number) + ": " + reason;
            return false;
        }
        _steps.push_back(step);
    }
    return true;
}

bool InputScript::Load(const std::string& fileName, std::string* error) {
    std::string text;
    if (!ReadRegularFile(fileName, &text)) {
        *error = fileName + ": cannot read the script";
        return false;
    }
    return Parse(text, fileName, error);
}

std::string InputScript::Where(const ScriptStep& step) const {
    return _fileName + ":" + std::to_string(step._line) + ": ";
}

// Plays steps for one frame. An unfinished wait returns true without touching the target, since
// waiting is not a failure.
bool InputScript::RunFrame(ScriptTarget& target, std::string* error) {
    // After "wait 2" in frame 10, frame 11 counts down to 1 and returns, and frame 12 reaches 0
    // and carries on with the next step. The count is therefore the distance in frames between the
    // two steps.
    if (_waitFrames > 0 && --_waitFrames > 0) {
        return true;
    }
    // A negative value means no timed wait is pending, which is why it is reset once the time has
    // come.
    if (_waitUntil >= 0) {
        if (target.Now() < _waitUntil) {
            return true;
        }
        _waitUntil = -1.0;
    }
    while (_next < _steps.size()) {
        // The position moves on before the step runs, so a step that fails or quits is not played
        // again by a later call.
        const ScriptStep& step = _steps[_next++];
        switch (step._action) {
        case ScriptAction::Wait:
            _waitFrames = step._count;
            // "wait 0" does not end the frame; the next step runs at once.
            if (_waitFrames > 0) {
                return true;
            }
            break;
        case ScriptAction::WaitSeconds:
            _waitUntil = target.Now() + step._seconds;
            // Even "wait 0s" ends this frame, because the time is tested only at the start of the
            // next call.
            return true;
        case ScriptAction::Move:
            target.MouseMove(step._x, step._y);
            break;
        case ScriptAction::Press:
        case ScriptAction::Release:
            target.MouseButton(step._button, step._action == ScriptAction::Press, step._x, step._y);
            break;
        case ScriptAction::Click:
            target.MouseButton(step._button, true, step._x, step._y);
            target.MouseButton(step._button, false, step._x, step._y);
            break;
        case ScriptAction::DoubleClick:
            for (int i = 0; i < 2; ++i) {
                target.MouseButton(0, true, step._x, step._y);
                target.MouseButton(0, false, step._x, step._y);
            }
            break;
        // One path serves three actions: "key" passes both tests and sends down then up, "keydown"
        // skips the second and "keyup" the first.
        case ScriptAction::Key:
        case ScriptAction::KeyDown:
        case ScriptAction::KeyUp:
            if (step._action != ScriptAction::KeyUp) {
                target.Key(step._key, true);
            }
            if (step._action != ScriptAction::KeyDown) {
                target.Key(step._key, false);
            }
            break;
        case ScriptAction::Command: {
            // The key is looked up when the step runs, not when the script is parsed, so it
            // follows the bindings of that moment.
            const uint32_t key = target.KeyForCommand(step._count);
            if (key == 0) {
                *error = Where(step) + "no key is bound to command " + std::to_string(step._count);
                return false;
            }
            target.Key(key, true);
            target.Key(key, false);
            break;
        }
        case ScriptAction::Screenshot: {
            std::string why;
            if (!target.Screenshot(step._file, &why)) {
                *error = Where(step) + why;
                return false;
            }
            break;
        }
        case ScriptAction::Quit:
            target.Quit();
            // Steps after a quit do not run in this frame; true marks it as a normal end.
            return true;
        }
    }
    return true;
}

} // namespace engine
