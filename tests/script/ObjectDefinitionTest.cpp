// Object definitions: the catalogue's keywords, sound actions and their defaults.
#include <gtest/gtest.h>

#include <string>

#include "object/script/ObjectDefinition.h"
#include "object/script/TagNode.h"
#include "tests/script/ScriptTestUtil.h"

namespace {

// A record read from one element of script text.
ObjectDefinition Read(const std::string& text) {
    // The tree lives only inside this function, so the record has to hold its own copies of the
    // text that the tests read from it later.
    std::unique_ptr<TagNode> element = ParseText(text);
    // The ASSERT macros cannot be used in a function that returns a value, so a text that gives no
    // tree is reported with EXPECT and quoted in the message.
    EXPECT_TRUE(element) << text;
    return ObjectDefinition(element.get());
}

// The order matters: the class record is copied first and the instance's own element is read on
// top of it. Sounds keep their order of arrival, so an instance SOUND for an action the class
// already has stands behind the class's one when FindAction searches.
std::unique_ptr<ObjectDefinition> Instance(const ObjectDefinition& classRecord, const std::string& text) {
    std::unique_ptr<TagNode> element = ParseText(text);
    EXPECT_TRUE(element) << text;
    std::unique_ptr<ObjectDefinition> instance = ObjectDefinition::CopyFromClass(classRecord);
    instance->ReadNode(element.get());
    return instance;
}

// Which keyword a child tag selected, told by the member its attributes reached.
std::string SelectedKeyword(const std::string& tag) {
    // One child carries the attributes of all the keywords probed here, so whichever keyword the
    // tag selects leaves its trace in a different member. The values differ from those of a fresh
    // record: the X scale starts at 1 and the default volume at 100, so a 2 or a 7 must have come
    // from the tag.
    ObjectDefinition record = Read("<T ID=t>\n<" + tag +
                                   " FILE=f VALUE=d ONACTION=a X=2 VOLUME=7 />\n"
                                   "</T>\n");
    // Action "a" exists only when the child was read as a SOUND. A SOUNDLIST ignores ONACTION,
    // otherwise the tag SOUNDL would be reported as SOUND.
    if (record.FindAction("a")) {
        return "SOUND";
    }
    if (record.GetVolume() == 7) {
        return "SOUNDLIST";
    }
    if (record.GetScale()[0] == 2.0f) {
        return "SCALE";
    }
    // MODEL, SKIN1 and SKIN2 all take their value from FILE, so they are told apart by the getter
    // that returns "f".
    if (record.GetModel() == "f") {
        return "MODEL";
    }
    if (record.GetSkin(0) == "f") {
        return "SKIN1";
    }
    if (record.GetSkin(1) == "f") {
        return "SKIN2";
    }
    if (record.GetDescription() == "d") {
        return "DESCRIPTION";
    }
    return "none";
}

// A tag as written in the script, and the keyword it must select, or "none" when it reaches no
// member that is probed.
struct KeywordCase {
    const char* tag;
    const char* keyword;
};

class KeywordPrefix : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordPrefix, SelectsTheFirstKeywordBeginningWithTheTag) {
    EXPECT_EQ(SelectedKeyword(GetParam().tag), GetParam().keyword) << GetParam().tag;
}

// A tag matches when it is the beginning of a keyword, in any letter case, and the first keyword
// in the reader's order wins. S begins SOUND, SOUNDLIST, SCALE and both skins, and gives SOUND.
// SOUNDL is too long for SOUND and falls through to SOUNDLIST, while SOUNDS begins neither and is
// ignored. Reordering the keywords would change what the short tags mean. The tag also becomes the
// test's name, so tags must differ and hold only characters allowed there.
INSTANTIATE_TEST_SUITE_P(
    Definition, KeywordPrefix,
    testing::Values(KeywordCase{"S", "SOUND"}, KeywordCase{"sound", "SOUND"}, KeywordCase{"SOUND", "SOUND"},
                    KeywordCase{"SOUNDL", "SOUNDLIST"}, KeywordCase{"SoundList", "SOUNDLIST"},
                    KeywordCase{"SOUNDS", "none"}, KeywordCase{"SOUNDLISTS", "none"},
                    KeywordCase{"SC", "SCALE"}, KeywordCase{"M", "MODEL"}, KeywordCase{"model", "MODEL"},
                    KeywordCase{"SK", "SKIN1"}, KeywordCase{"SKIN", "SKIN1"}, KeywordCase{"SKIN2", "SKIN2"},
                    KeywordCase{"D", "DESCRIPTION"}, KeywordCase{"Description", "DESCRIPTION"},
                    KeywordCase{"DESCRIPTIONS", "none"}, KeywordCase{"X", "none"}),
    [](const testing::TestParamInfo<KeywordCase>& info) { return std::string(info.param.tag); });

// An animation list is read for the sounds it holds; an animation is skipped whole.
struct AnimCase {
    const char* tag;
    bool readsChildren;
};

class AnimationKeywords : public testing::TestWithParam<AnimCase> {};

TEST_P(AnimationKeywords, ReadChildrenOnlyForAnimList) {
    std::string tag = GetParam().tag;
    // The SOUND sits one level below the record's own children. It can reach the record only if
    // the reader descends into the tag under test and files what it finds in the same record.
    ObjectDefinition record =
        Read("<T ID=t>\n<" + tag + ">\n<SOUND ONACTION=a FILE=f />\n</" + tag + ">\n</T>\n");
    EXPECT_EQ(record.FindAction("a") != nullptr, GetParam().readsChildren) << tag;
}

// A and ANIM begin both ANIMLIST and ANIMATION and are taken as the list. ANIMA no longer fits
// ANIMLIST, so it is an animation and its SOUND is lost. ANIMLISTS begins neither keyword and is
// not entered either.
INSTANTIATE_TEST_SUITE_P(Definition, AnimationKeywords,
                         testing::Values(AnimCase{"A", true}, AnimCase{"ANIM", true},
                                         AnimCase{"animlist", true}, AnimCase{"ANIMA", false},
                                         AnimCase{"ANIMATION", false}, AnimCase{"ANIMLISTS", false}));

TEST(ObjectDefinition, ReadsTheTopLevelElement) {
    ObjectDefinition record = Read("<STATIC ID=\"rock\" NAME=\"Rock\" LTCLASS=\"CObject\">\n"
                                   "<MODEL FILE=\"models/rock.ltb\" />\n"
                                   "<SKIN1 FILE=\"textures/a.dtx\" />\n"
                                   "<SKIN2 FILE=\"textures/b.dtx\" />\n"
                                   "<DESCRIPTION VALUE=\"A rock.\" />\n"
                                   "<SCALE X=\"2\" Z=\"3.5\" />\n"
                                   "</STATIC>\n");
    // The element's tag becomes the type. For an instance that tag is the ID of its class, which
    // is how the database ties the two together.
    EXPECT_EQ(record.GetType(), "STATIC");
    EXPECT_EQ(record.GetID(), "rock");
    EXPECT_EQ(record.GetName(), "Rock");
    EXPECT_EQ(record.GetLtClass(), "CObject");
    EXPECT_EQ(record.GetModel(), "models/rock.ltb");
    EXPECT_EQ(record.GetSkin(0), "textures/a.dtx");
    EXPECT_EQ(record.GetSkin(1), "textures/b.dtx");
    // An index outside the skins that were read, above or below, gives empty text, so callers may
    // ask without checking the range.
    EXPECT_EQ(record.GetSkin(2), "");
    EXPECT_EQ(record.GetSkin(-1), "");
    EXPECT_EQ(record.GetDescription(), "A rock.");
    EXPECT_EQ(record.GetScale()[0], 2.0f);
    EXPECT_EQ(record.GetScale()[1], 0.0f); // absent component keeps its start value
    EXPECT_EQ(record.GetScale()[2], 3.5f);
}

// Each element overwrites the member as a whole. A second MODEL replaces "a" with "b", and a SKIN1
// without FILE or a DESCRIPTION without VALUE wipes the earlier text instead of leaving it.
TEST(ObjectDefinition, LaterElementReplacesAndMissingFileClears) {
    ObjectDefinition record = Read("<T ID=t>\n<MODEL FILE=a />\n<MODEL FILE=b />\n<DESCRIPTION VALUE=x />\n"
                                   "<SKIN1 FILE=s />\n<SKIN1 />\n<DESCRIPTION />\n</T>\n");
    EXPECT_EQ(record.GetModel(), "b");
    EXPECT_EQ(record.GetSkin(0), "");
    EXPECT_EQ(record.GetDescription(), "");
}

TEST(ObjectDefinition, SoundDefaultsFromTheListAtTheTimeOfReading) {
    // Each SOUND takes the defaults in force when it is read. The one before the list gets the
    // starting 100, 100 and 1000, and the one inside gets the list's 50, 5 and 60. The list's
    // values stay in force after it closes, so the last SOUND, which sets its own volume and inner
    // radius, still gets 60 as its outer radius.
    ObjectDefinition record = Read("<CLASS ID=c>\n"
                                   "<SOUND ONACTION=before FILE=b.wav />\n"
                                   "<SOUNDLIST VOLUME=50 INNER=5 OUTER=60>\n"
                                   "<SOUND ONACTION=init FILE=i.wav />\n"
                                   "</SOUNDLIST>\n"
                                   "<SOUND ONACTION=after FILE=a.wav VOLUME=9 INNER=1.5 />\n"
                                   "</CLASS>\n");
    const SoundAction* before = record.FindAction("before");
    const SoundAction* init = record.FindAction("init");
    const SoundAction* after = record.FindAction("after");
    ASSERT_TRUE(before && init && after);
    EXPECT_EQ(before->_volume, 100);
    EXPECT_EQ(before->_innerRadius, 100.0f);
    EXPECT_EQ(before->_outerRadius, 1000.0f);
    EXPECT_EQ(init->_volume, 50);
    EXPECT_EQ(init->_innerRadius, 5.0f);
    EXPECT_EQ(init->_outerRadius, 60.0f);
    EXPECT_STREQ(init->_file, "i.wav");
    EXPECT_EQ(after->_volume, 9);
    EXPECT_EQ(after->_innerRadius, 1.5f);
    EXPECT_EQ(after->_outerRadius, 60.0f);
}

TEST(ObjectDefinition, InstanceInheritsOnlySoundsAndDefaults) {
    ObjectDefinition classRecord =
        Read("<CLASS ID=c LTCLASS=CObject NAME=n>\n"
             "<MODEL FILE=m />\n<SKIN1 FILE=s />\n<DESCRIPTION VALUE=d />\n"
             "<SCALE X=4 />\n"
             "<SOUNDLIST VOLUME=50>\n<SOUND ONACTION=init FILE=class.wav />\n</SOUNDLIST>\n"
             "</CLASS>\n");
    std::unique_ptr<ObjectDefinition> instance =
        Instance(classRecord, "<c ID=i>\n"
                              "<SOUND ONACTION=init FILE=mine.wav />\n"
                              "<SOUND ONACTION=own FILE=own.wav />\n"
                              "</c>\n");
    EXPECT_EQ(instance->GetType(), "c");
    EXPECT_EQ(instance->GetID(), "i");
    EXPECT_EQ(instance->GetLtClass(), "");
    EXPECT_EQ(instance->GetName(), "");
    EXPECT_EQ(instance->GetModel(), "");
    EXPECT_EQ(instance->GetSkin(0), "");
    EXPECT_EQ(instance->GetDescription(), "");
    // The class's X of 4 is not handed down; 1 is the value a fresh record starts with.
    EXPECT_EQ(instance->GetScale()[0], 1.0f);
    EXPECT_EQ(instance->GetVolume(), 50);
    ASSERT_TRUE(instance->FindAction("init"));
    EXPECT_STREQ(instance->FindAction("init")->_file, "class.wav"); // the class's action comes first
    ASSERT_TRUE(instance->FindAction("own"));
    // The instance's own SOUND gives no VOLUME, so it falls back on the 50 copied from the class's
    // list, not on 100.
    EXPECT_EQ(instance->FindAction("own")->_volume, 50);
}

TEST(ObjectDefinition, FirstActionOfANameStays) {
    ObjectDefinition record =
        Read("<T ID=t>\n<SOUND ONACTION=a FILE=first.wav />\n"
             "<SOUND ONACTION=a FILE=second.wav />\n<SOUND FILE=nameless.wav />\n</T>\n");
    ASSERT_TRUE(record.FindAction("a"));
    EXPECT_STREQ(record.FindAction("a")->_file, "first.wav");
    // A SOUND without ONACTION is kept too, under an empty name.
    ASSERT_TRUE(record.FindAction(""));
    EXPECT_STREQ(record.FindAction("")->_file, "nameless.wav");
}

TEST(ObjectDefinition, LoopingByTypePrefix) {
    // The text must begin with the whole word "looping" in any case, so LoopingForever counts and
    // LOOP does not. This is the reverse of the tag rule, where a short tag may stand for a longer
    // keyword.
    const struct {
        const char* type;
        uint8_t looping;
    } cases[] = {{"TYPE=looping", 1}, {"TYPE=LOOPING", 1}, {"TYPE=LoopingForever", 1},
                 {"TYPE=LOOP", 0},    {"TYPE=once", 0},    {"", 0}};
    for (const auto& c : cases) {
        ObjectDefinition record =
            Read(std::string("<T ID=t>\n<SOUND ONACTION=a FILE=f ") + c.type + " />\n</T>\n");
        ASSERT_TRUE(record.FindAction("a")) << c.type;
        EXPECT_EQ(record.FindAction("a")->_looping, c.looping) << c.type;
    }
}

TEST(ObjectDefinition, LongSoundFileIsCutTo51) {
    std::string file(80, 'f');
    ObjectDefinition record = Read("<T ID=t>\n<SOUND ONACTION=a FILE=\"" + file + "\" />\n</T>\n");
    ASSERT_TRUE(record.FindAction("a"));
    // Building a string from the stored array reads up to its terminator, so this also checks that
    // the cut text is terminated: 80 letters go in and the first 51 come out.
    EXPECT_EQ(std::string(record.FindAction("a")->_file), file.substr(0, 51));
}

TEST(ObjectDefinition, VolumeKeepsSixteenBits) {
    // 300 does not fit in one byte, where it would shrink to 44, so the record must hold the
    // volume in a wider field.
    ObjectDefinition record = Read("<T ID=t>\n<SOUND ONACTION=a FILE=f VOLUME=300 />\n</T>\n");
    ASSERT_TRUE(record.FindAction("a"));
    EXPECT_EQ(record.FindAction("a")->_volume, 300);
}

// Leading blanks and one sign are accepted, then digits are read up to the first other character;
// no digits give 0. The result is reduced to 16 bits: 70000 - 65536 is 4464, and -1 wraps to
// 65535.
TEST(ScriptNumbers, VolumeAsDecimalInteger) {
    const struct {
        const char* text;
        uint16_t value;
    } cases[] = {{"42", 42}, {"  42abc", 42}, {"+7", 7},  {"-1", 65535}, {"70000", 4464},
                 {"abc", 0}, {"", 0},         {"- 5", 0}, {"007", 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptVolume(c.text), c.value) << c.text;
    }
}

// The number may have an exponent or lack digits on one side of the point, and the text after it
// is ignored. The expected values are exact in binary, so comparing them with == is sound.
TEST(ScriptNumbers, RadiusAsDecimalFloat) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"1.5e2", 150.0f}, {" -2.5x", -2.5f}, {".5", 0.5f},  {"+3", 3.0f},
                 {"abc", 0.0f},     {"", 0.0f},        {"--1", 0.0f}, {"12.", 12.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptFloat(c.text), c.value) << c.text;
    }
}

} // namespace
