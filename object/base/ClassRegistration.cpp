/*
 * Builds a linked list of class records by pushing each node at the head, then flattens it into an
 * array. The nodes belong to the caller; nothing here allocates or frees them.
 */
#include "object/base/ClassRegistration.h"

ClassRegistration* EngineClassList = nullptr;

void RegisterEngineClass(ClassRegistration* node, ClassDefinition* definition) {
    node->_definition = definition;
    node->_next = EngineClassList;
    EngineClassList = node;
}

ClassDefinition** CopyClassList(const ClassRegistration* head, int32_t* count) {
    int32_t total = 0;
    for (const ClassRegistration* node = head; node; node = node->_next) {
        ++total;
    }
    // An empty chain still gives a non-null, zero-length array.
    auto* array = new (std::nothrow) ClassDefinition*[total];
    if (!array) {
        *count = 0;
        return nullptr;
    }
    int32_t copied = 0;
    for (const ClassRegistration* node = head; node; node = node->_next) {
        array[copied++] = node->_definition;
    }
    *count = copied;
    return array;
}
