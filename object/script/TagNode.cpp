#include "object/script/TagNode.h"

#include <optional>
#include <streambuf>
#include <string_view>

TagNode::TagNode(const std::string& tag) : _tag(tag) {
}

TagNode::~TagNode() = default;

int TagNode::GetChildCount() const {
    return static_cast<int>(_children.size());
}

void TagNode::AddChild(TagNode* child) {
    if (child) {
        _children.emplace_back(child);
    }
}

TagNode* TagNode::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)].get();
}

bool TagNode::HasAttribute(const std::string& name) const {
    return _attributes.count(name) != 0;
}

std::string TagNode::GetAttribute(const std::string& name) const {
    auto found = _attributes.find(name);
    return found == _attributes.end() ? std::string() : found->second;
}

void TagNode::SetAttribute(const std::string& name, const std::string& value) {
    _attributes[name] = value;
}

namespace {

constexpr std::string_view TAG_SEPARATORS = " \t\n>";
constexpr std::string_view NAME_SEPARATORS = " \t\n=>";
constexpr std::string_view QUOTED_SEPARATORS = "\">";

// Splits one line into words. Each word may have its own separators; the separator that ends a
// word is consumed, so the next word starts right after it.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : _line(line) {}

    std::optional<std::string> NextWord(std::string_view separators) {
        while (_pos < _line.size() && separators.find(_line[_pos]) != std::string_view::npos) {
            ++_pos;
        }
        if (_pos >= _line.size()) {
            return std::nullopt;
        }
        size_t start = _pos;
        while (_pos < _line.size() && separators.find(_line[_pos]) == std::string_view::npos) {
            ++_pos;
        }
        std::string word(_line.substr(start, _pos - start));
        if (_pos < _line.size()) {
            ++_pos; // the separator that ended the word
        }
        return word;
    }

    // The character the next word would start from; 0 at the end of the line.
    char Peek() const { return _pos < _line.size() ? _line[_pos] : '\0'; }

private:
    std::string_view _line;
    size_t _pos = 0;
};

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// One parse of one stream: the reader follows the stream's lines and stops for good once the
// input has ended or nests too deep.
class TagReader {
public:
    explicit TagReader(std::istream& stream) : _buffer(stream.rdbuf()) {}

    std::unique_ptr<TagNode> ParseElement(int depth) {
        if (_ended || !_buffer) {
            return nullptr;
        }
        if (depth > TAG_MAX_DEPTH) {
            _ended = true;
            return nullptr;
        }
        std::string line;
        size_t open;
        do {
            if (!ReadLine(&line)) {
                return nullptr;
            }
            open = line.find('<');
        } while (open == std::string::npos);

        LineScanner scanner(std::string_view(line).substr(open + 1));
        std::optional<std::string> tag = scanner.NextWord(TAG_SEPARATORS);
        if (!tag || (*tag)[0] == '/' || (*tag)[0] == '?') {
            return nullptr;
        }

        auto node = std::make_unique<TagNode>(*tag);
        bool hasChildren = ReadAttributes(&scanner, node.get());
        if (hasChildren) {
            while (std::unique_ptr<TagNode> child = ParseElement(depth + 1)) {
                node->AddChild(child.release());
            }
        }
        return node;
    }

private:
    // Fills the node from the rest of its line; false when a '/' word makes it a leaf.
    static bool ReadAttributes(LineScanner* scanner, TagNode* node) {
        bool hasChildren = true;
        while (std::optional<std::string> name = scanner->NextWord(NAME_SEPARATORS)) {
            if ((*name)[0] == '/') {
                hasChildren = false;
                continue;
            }
            bool quoted = scanner->Peek() == '"';
            std::optional<std::string> value = scanner->NextWord(quoted ? QUOTED_SEPARATORS : TAG_SEPARATORS);
            if (!value) {
                break; // a name without a value ends the line
            }
            std::string upper = UpperCase(*name);
            if (upper == "ID") {
                node->SetID(*value);
            } else {
                node->SetAttribute(upper, *value);
            }
        }
        return hasChildren;
    }

    // Reads one line ended by a line feed, keeping at most TAG_MAX_LINE characters (a carriage
    // return before the line feed is not part of it). False at the end of the input, also for
    // an unterminated last line, which is not parsed; the parse then stays ended.
    bool ReadLine(std::string* line) {
        line->clear();
        size_t length = 0;
        int last = 0;
        for (;;) {
            int c = _buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                _ended = true;
                return false;
            }
            if (c == '\n') {
                break;
            }
            if (line->size() <= TAG_MAX_LINE) {
                line->push_back(static_cast<char>(c));
            }
            ++length;
            last = c;
        }
        if (last == '\r' && length == line->size()) {
            line->pop_back();
        }
        if (line->size() > TAG_MAX_LINE) {
            line->resize(TAG_MAX_LINE);
        }
        return true;
    }

    std::streambuf* _buffer;
    bool _ended = false;
};

} // namespace

std::unique_ptr<TagNode> ParseTagTree(std::istream& stream) {
    TagReader reader(stream);
    return reader.ParseElement(1);
}
