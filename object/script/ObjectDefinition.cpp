/*
 * Turns one element of the catalogue tree into a record and later sends the record's sounds to
 * scene objects. ReadNode takes the element's own fields and then walks its children through
 * ReadElement, which picks a reader by keyword. The volume and the two radii act as running
 * defaults: a sound list changes them and a sound read afterwards falls back on them, so the order
 * of elements in the file matters. DoAction looks up a filed sound by its action name and packs it
 * into a message for the target object.
 */
#include "object/script/ObjectDefinition.h"

#include <charconv>
#include <cstring>

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/script/TagNode.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Only the ASCII letters a to z change, so the result does not depend on the locale.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A tag selects a keyword when the keyword begins with it, letters compared in any case.
bool SelectsKeyword(const std::string& tag, const char* keyword) {
    size_t length = std::strlen(keyword);
    if (tag.size() > length) {
        return false;
    }
    for (size_t i = 0; i < tag.size(); ++i) {
        if (Upper(tag[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

// The length test must come first, because SelectsKeyword also accepts text shorter than the
// keyword. With the prefix LOOPING, "looping2" passes and "loop" does not.
bool BeginsWithNoCase(const std::string& text, const char* prefix) {
    size_t length = std::strlen(prefix);
    return text.size() >= length && SelectsKeyword(text.substr(0, length), prefix);
}

enum class Keyword { Sound, SoundList, AnimList, Animation, Scale, Model, Skin1, Skin2, Description, None };

// The first matching row wins, so the table order decides what a shortened tag means. "SOUND" and
// "S" both give Sound, while "SOUNDL" is too long for that row and gives SoundList; "ANIM" gives
// AnimList and "SKIN" gives Skin1.
Keyword SelectKeyword(const std::string& tag) {
    static const struct {
        const char* name;
        Keyword keyword;
    } table[] = {{"SOUND", Keyword::Sound},
                 {"SOUNDLIST", Keyword::SoundList},
                 {"ANIMLIST", Keyword::AnimList},
                 {"ANIMATION", Keyword::Animation},
                 {"SCALE", Keyword::Scale},
                 {"MODEL", Keyword::Model},
                 {"SKIN1", Keyword::Skin1},
                 {"SKIN2", Keyword::Skin2},
                 {"DESCRIPTION", Keyword::Description}};
    for (const auto& entry : table) {
        if (SelectsKeyword(tag, entry.name)) {
            return entry.keyword;
        }
    }
    return Keyword::None;
}

} // namespace

// Reads leading spaces, one optional sign and then digits up to the first other character. "
// 12abc" gives 12, "70000" wraps to 4464 and "-1" becomes 65535.
uint16_t ScriptVolume(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    uint32_t value = 0; // only the low 16 bits are kept, so wrapping is harmless
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    return static_cast<uint16_t>(negative ? 0u - value : value);
}

// from_chars skips no spaces and takes no plus sign, so both are handled here first. Text after
// the number is ignored, so "12.5m" gives 12.5; a number out of float range gives 0.
float ScriptFloat(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && IsSpace(*first)) {
        ++first;
    }
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first++ == '-';
    }
    float value = 0.0f;
    // from_chars would accept a minus sign itself, so without this test "+-5" would be read as -5.
    if (first < last && (*first == '+' || *first == '-')) {
        return 0.0f; // one sign only
    }
    if (std::from_chars(first, last, value, std::chars_format::general).ec != std::errc()) {
        return 0.0f;
    }
    return negative ? -value : value;
}

ObjectDefinition::ObjectDefinition(const TagNode* element) {
    ReadNode(element);
}

// The copied actions are in place before the instance's own are read, and AddAction keeps the
// first of a name. An instance can therefore add sounds but not replace one of its class. The
// copied volume and radii are the values the class ended with.
std::unique_ptr<ObjectDefinition> ObjectDefinition::CopyFromClass(const ObjectDefinition& classRecord) {
    auto instance = std::make_unique<ObjectDefinition>();
    instance->_actions = classRecord._actions;
    instance->_volume = classRecord._volume;
    instance->_innerRadius = classRecord._innerRadius;
    instance->_outerRadius = classRecord._outerRadius;
    return instance;
}

// NAME and LTCLASS are overwritten even when the element lacks them, which leaves them empty.
// Actions already held stay and the children add to them.
void ObjectDefinition::ReadNode(const TagNode* element) {
    if (!element) {
        return;
    }
    _type = element->GetTag();
    _id = element->GetID();
    _name = element->GetAttribute("NAME");
    _ltClass = element->GetAttribute("LTCLASS");
    ReadChildren(element);
}

// Calls ReadElement, which calls back here for list elements, so lists may be nested.
void ObjectDefinition::ReadChildren(const TagNode* element) {
    for (int i = 0; i < element->GetChildCount(); ++i) {
        ReadElement(element->GetChild(i));
    }
}

void ObjectDefinition::ReadElement(const TagNode* element) {
    if (!element) {
        return;
    }
    switch (SelectKeyword(element->GetTag())) {
    case Keyword::Sound:
        ReadSound(element);
        break;
    case Keyword::SoundList:
        // The list's own attributes must be taken before its children, or its sounds would get the
        // older defaults. The new values stay in force after the list ends.
        ReadSoundDefaults(element);
        ReadChildren(element);
        break;
    case Keyword::AnimList:
        ReadChildren(element);
        break;
    case Keyword::Scale:
        ReadScale(element);
        break;
    case Keyword::Model:
        _model = element->GetAttribute("FILE");
        break;
    case Keyword::Skin1:
        _skins[0] = element->GetAttribute("FILE");
        break;
    case Keyword::Skin2:
        _skins[1] = element->GetAttribute("FILE");
        break;
    case Keyword::Description:
        _description = element->GetAttribute("VALUE");
        break;
    // These elements are skipped together with their children.
    case Keyword::Animation:
    case Keyword::None:
        break;
    }
}

// An attribute that is present but does not convert gives 0; only an absent one falls back on the
// record's current default. A sound's own values do not change that default for the sounds after
// it.
void ObjectDefinition::ReadSound(const TagNode* element) {
    SoundAction action;
    action._volume =
        element->HasAttribute("VOLUME") ? ScriptVolume(element->GetAttribute("VOLUME")) : _volume;
    action._innerRadius =
        element->HasAttribute("INNER") ? ScriptFloat(element->GetAttribute("INNER")) : _innerRadius;
    action._outerRadius =
        element->HasAttribute("OUTER") ? ScriptFloat(element->GetAttribute("OUTER")) : _outerRadius;
    action._looping = BeginsWithNoCase(element->GetAttribute("TYPE"), "LOOPING") ? 1 : 0;
    std::string file = element->GetAttribute("FILE");
    file.copy(action._file, SOUND_ACTION_FILE_SIZE - 1); // _file is zeroed, so it stays terminated
    AddAction(element->GetAttribute("ONACTION"), action);
}

// Each value is replaced on its own, so a list that gives only VOLUME keeps the radii in force
// before it.
void ObjectDefinition::ReadSoundDefaults(const TagNode* element) {
    if (element->HasAttribute("VOLUME")) {
        _volume = ScriptVolume(element->GetAttribute("VOLUME"));
    }
    if (element->HasAttribute("INNER")) {
        _innerRadius = ScriptFloat(element->GetAttribute("INNER"));
    }
    if (element->HasAttribute("OUTER")) {
        _outerRadius = ScriptFloat(element->GetAttribute("OUTER"));
    }
}

void ObjectDefinition::ReadScale(const TagNode* element) {
    static const char* const axes[3] = {"X", "Y", "Z"};
    // An axis without an attribute keeps its current value.
    for (int i = 0; i < 3; ++i) {
        if (element->HasAttribute(axes[i])) {
            _scale[i] = ScriptFloat(element->GetAttribute(axes[i]));
        }
    }
}

// Only entries of the same name are compared. ReadSound leaves the kind at its default, so its
// sounds end up with one entry per name.
void ObjectDefinition::AddAction(const std::string& name, const SoundAction& action) {
    auto range = _actions.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second._kind == action._kind) {
            return;
        }
    }
    _actions.emplace(name, action);
}

// Names are compared exactly, letter case included, unlike tags. The pointer leads into the map
// and stays valid when further actions are added.
const SoundAction* ObjectDefinition::FindAction(const std::string& name) const {
    auto found = _actions.find(name);
    return found == _actions.end() ? nullptr : &found->second;
}

void ObjectDefinition::DoAction(ObjectHandle target, const std::string& name) const {
    const SoundAction* action = FindAction(name);
    if (!action || action->_kind != SOUND_ACTION_PLAY || !g_serverInterface) {
        return;
    }
    EngineMessage* message = g_serverInterface->CreateMessage();
    if (!message) {
        return;
    }
    // The order and types of these fields are the message's format, so a change here needs the
    // same change in the code that reads it.
    message->WriteString(action->_file);
    message->WriteByte(action->_looping ? 1 : 0);
    message->WriteFloat(action->_innerRadius);
    message->WriteFloat(action->_outerRadius);
    // Only the low 8 bits travel: a volume of 300 is sent as 44.
    message->WriteByte(static_cast<uint8_t>(action->_volume & 0xFF));
    g_serverInterface->SendToObject(message, OBJMSG_PLAY_SOUND, 0, target, MESSAGE_GUARANTEED);
    message->Release();
}

// Any index other than 0 or 1 gives an empty string instead of reaching outside the array.
std::string ObjectDefinition::GetSkin(int index) const {
    return index == 0 || index == 1 ? _skins[index] : std::string();
}
