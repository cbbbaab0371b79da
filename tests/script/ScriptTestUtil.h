// Helpers shared by the script suites.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "object/script/TagNode.h"

// A compact picture of a tree: tag, "#id", {NAME="value",...} and [child;child].
inline std::string DumpTree(const TagNode* node) {
    if (!node) {
        return "none";
    }
    std::string text = node->GetTag();
    if (!node->GetID().empty()) {
        text += "#" + node->GetID();
    }
    if (!node->GetAttributes().empty()) {
        text += "{";
        bool first = true;
        for (const auto& [name, value] : node->GetAttributes()) {
            text += (first ? "" : ",") + name + "=\"" + value + "\"";
            first = false;
        }
        text += "}";
    }
    if (node->GetChildCount() > 0) {
        text += "[";
        for (int i = 0; i < node->GetChildCount(); ++i) {
            text += (i ? ";" : "") + DumpTree(node->GetChild(i));
        }
        text += "]";
    }
    return text;
}

inline std::unique_ptr<TagNode> ParseText(const std::string& text) {
    std::istringstream stream(text);
    return ParseTagTree(stream);
}

#include <fstream>

#include <gtest/gtest.h>

// Writes text to a file of its own under the test's temporary folder and returns its path.
inline std::string WriteScriptFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + "script_" + name + ".txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// The catalogue the game ships.
inline std::string ShippedScriptPath() {
    return std::string(FERROLAN_SOURCE_DIR) + "/data/scripts/script.txt";
}
