// Any bytes as the object catalogue: the tag reader builds its tree, the database files the
// records, and the catalogue and description answers are built from them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"
#include "object/script/TagNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    ScriptDatabase database;
    if (std::unique_ptr<TagNode> root = ParseTagTree(stream))
        database.ReadTree(root.get());
    std::string catalogue = database.BuildInstanceList();
    // Every token names an instance the description request can find.
    for (size_t start = 0, end; (end = catalogue.find(':', start)) != std::string::npos; start = end + 1) {
        size_t mark = catalogue.find('?', start);
        if (mark == std::string::npos || mark > end)
            continue;
        const ObjectDefinition* record = database.FindInstance(catalogue.substr(mark + 1, end - mark - 1));
        if (record)
            (void)record->GetDescription().size();
    }
    return 0;
}
