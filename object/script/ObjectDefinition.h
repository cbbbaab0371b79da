// One record of the object catalogue: a class record (a top-level element whose tag begins with
// CLASS) or an instance record (a top-level element tagged with a class's ID), with the named
// sound actions its scene objects play.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/Types.h"

class TagNode;

constexpr uint32_t SOUND_ACTION_PLAY = 0; // the only kind of action
constexpr size_t SOUND_ACTION_FILE_SIZE = 52;

struct SoundAction {
    uint32_t _kind = SOUND_ACTION_PLAY;
    char _file[SOUND_ACTION_FILE_SIZE] = {}; // at most 51 characters; longer names are cut
    float _innerRadius = 0.0f;
    float _outerRadius = 0.0f;
    uint16_t _volume = 0;
    uint8_t _looping = 0;
};

class ObjectDefinition {
public:
    ObjectDefinition() = default;
    // A class record filled from its element.
    explicit ObjectDefinition(const TagNode* element);
    virtual ~ObjectDefinition() = default;

    // An instance record of that class: it inherits the sound actions and sound defaults and
    // nothing else; the caller then fills it with ReadNode.
    static std::unique_ptr<ObjectDefinition> CopyFromClass(const ObjectDefinition& classRecord);

    void ReadNode(const TagNode* element);
    void ReadElement(const TagNode* element);
    // The first action of a name and kind stays; later ones are dropped.
    void AddAction(const std::string& name, const SoundAction& action);
    // Sends the named action's sound to the object as OBJMSG_PLAY_SOUND.
    void DoAction(ObjectHandle target, const std::string& name) const;

    std::string GetLtClass() const { return _ltClass; }
    std::string GetType() const { return _type; }
    std::string GetID() const { return _id; }
    std::string GetName() const { return _name; }
    std::string GetModel() const { return _model; }
    std::string GetSkin(int index) const;
    std::string GetDescription() const { return _description; }
    const SoundAction* FindAction(const std::string& name) const;
    uint16_t GetVolume() const { return _volume; }
    float GetInnerRadius() const { return _innerRadius; }
    float GetOuterRadius() const { return _outerRadius; }
    const float* GetScale() const { return _scale; }

private:
    void ReadChildren(const TagNode* element);
    void ReadSound(const TagNode* element);
    void ReadSoundDefaults(const TagNode* element);
    void ReadScale(const TagNode* element);

    std::string _ltClass;
    std::string _type;
    std::string _id;
    std::string _name;
    std::string _model;
    std::string _skins[2];
    std::string _description;
    float _scale[3] = {1.0f, 0.0f, 0.0f};
    std::multimap<std::string, SoundAction> _actions;
    uint16_t _volume = 100;
    float _innerRadius = 100.0f;
    float _outerRadius = 1000.0f;
};

// Number conversions of the catalogue: a decimal integer kept in 16 bits, and a decimal float;
// text that does not convert gives 0.
uint16_t ScriptVolume(const std::string& text);
float ScriptFloat(const std::string& text);
