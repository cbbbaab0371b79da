/*
 * Keeps two chains through the same _next field: the linked pieces and a stack of spare nodes. An
 * insertion takes a spare node before it allocates one, a removal pushes its node back, and Clear
 * frees both chains. Every edit also moves the shared cursor, so a walk can't simply go on after
 * one.
 */
#include "object/track/TrackPieceList.h"

#include <new>

#include "object/track/TrackPiece.h"

TrackPieceList::~TrackPieceList() {
    Clear();
}

bool TrackPieceList::InsertAfterCursor(TrackPiece* piece, uint8_t owned) {
    TrackPieceNode* node = _freeNodes;
    if (node) {
        // May leave _freeNodes null; prefetching a null address does not fault.
        _freeNodes = node->_next;
        // Kept nodes lie all over the heap: fetch the next one while the caller builds its piece
        // (a layout load appends thousands).
        __builtin_prefetch(_freeNodes, 1);
    } else {
        node = new (std::nothrow) TrackPieceNode;
    }
    if (!node) {
        return false;
    }
    node->_piece = piece;
    node->_owned = owned;
    if (_cursor) {
        node->_next = _cursor->_next;
        _cursor->_next = node;
        node->_prev = _cursor;
    } else {
        node->_next = _head;
        _head = node;
        node->_prev = nullptr;
    }
    // In an empty list both the head and the tail end up on the new node.
    if (node->_next) {
        node->_next->_prev = node;
    } else {
        _tail = node;
    }
    _cursor = node;
    ++_changes;
    return true;
}

bool TrackPieceList::Append(TrackPiece* piece) {
    // With no tail the cursor is null, and the insertion takes its before-the-head branch.
    _cursor = _tail;
    return InsertAfterCursor(piece, _ownsPieces);
}

void TrackPieceList::RemoveAtCursor() {
    TrackPieceNode* node = _cursor;
    if (!node) {
        return;
    }
    if (node->_prev) {
        node->_prev->_next = node->_next;
    } else {
        _head = node->_next;
    }
    if (node->_next) {
        node->_next->_prev = node->_prev;
    } else {
        _tail = node->_prev;
    }
    if (node->_owned) {
        delete node->_piece;
    }
    node->_piece = nullptr;
    node->_prev = nullptr;
    node->_next = _freeNodes;
    _freeNodes = node;
    // Next() would now skip the head, so resume with First().
    _cursor = _head;
    ++_changes;
}

void TrackPieceList::Clear() {
    while (_head) {
        TrackPieceNode* node = _head;
        _head = node->_next;
        if (node->_owned) {
            delete node->_piece;
        }
        delete node;
    }
    // Spare nodes carry no piece: an owned one was deleted on removal.
    while (_freeNodes) {
        TrackPieceNode* node = _freeNodes;
        _freeNodes = node->_next;
        delete node;
    }
    _tail = nullptr;
    _cursor = nullptr;
    ++_changes;
}

// On a list of two, index 2 walks past the second piece and leaves the cursor null; an insertion
// would then go before the head.
TrackPiece* TrackPieceList::SeekIndex(int32_t index) {
    if (index < 0) {
        _cursor = nullptr;
        return nullptr;
    }
    TrackPiece* piece = First();
    for (int32_t i = 0; piece && i < index; ++i) {
        piece = Next();
    }
    return piece;
}
