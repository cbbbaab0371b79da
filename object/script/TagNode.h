// The element tree of the game's script files and the line-based reader that builds it.
//
// The language is not XML: one element per line, starting at the line's first '<'; the first
// word is the tag; then name/value pairs; a name word starting with '/' makes the element a
// leaf; any other element owns the following lines up to a line whose tag starts with '/' or '?'.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TagNode {
public:
    explicit TagNode(const std::string& tag);
    virtual ~TagNode();

    TagNode(const TagNode&) = delete;
    TagNode& operator=(const TagNode&) = delete;

    int GetChildCount() const;
    void AddChild(TagNode* child); // takes ownership
    TagNode* GetChild(int index) const;

    const std::string& GetID() const { return _id; }
    const std::string& GetTag() const { return _tag; }
    void SetID(const std::string& id) { _id = id; }

    bool HasAttribute(const std::string& name) const;
    std::string GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& value);
    const std::map<std::string, std::string>& GetAttributes() const { return _attributes; }

private:
    std::string _id;
    std::string _tag;
    std::map<std::string, std::string> _attributes;
    std::vector<std::unique_ptr<TagNode>> _children;
};

// Longest line the reader keeps; the rest of a longer line is read and thrown away.
constexpr size_t TAG_MAX_LINE = 299;
// Deepest nesting the reader follows; deeper input ends the parse as the end of the file does.
constexpr int TAG_MAX_DEPTH = 256;

// Reads the next element of the stream with its subtree; none at the end of the input, on an
// end tag or a '?' tag. The caller owns the tree.
std::unique_ptr<TagNode> ParseTagTree(std::istream& stream);
