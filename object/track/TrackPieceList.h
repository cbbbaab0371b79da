// The laid pieces in laying order: a doubly linked list of its own whose unlinked nodes are kept
// on a stack and reused. One shared cursor serves every walk, so no walk may run inside another.
#pragma once

#include <cstdint>

class TrackPiece;

struct TrackPieceNode {
    TrackPiece* _piece = nullptr; // never null in a linked node
    uint8_t _owned = 0;           // the list deletes the piece with the node
    TrackPieceNode* _next = nullptr;
    TrackPieceNode* _prev = nullptr;
};

class TrackPieceList {
public:
    TrackPieceList() = default;
    ~TrackPieceList();

    // Links a node for piece after the cursor (before the head without one); the cursor moves to it.
    // False, and the list as it was, when no node could be had.
    bool InsertAfterCursor(TrackPiece* piece, uint8_t owned);
    // Appends at the tail with the list's own ownership value.
    bool Append(TrackPiece* piece);
    // Unlinks the cursor's node (deleting an owned piece), keeps the node for reuse, and puts the
    // cursor back at the head.
    void RemoveAtCursor();
    // Deletes every owned piece and every node, linked or kept; the list is empty afterwards.
    void Clear();

    // The walk: First() puts the cursor on the head, Next() moves it on; both return the piece
    // under the cursor, or null behind the list.
    TrackPiece* First() {
        _cursor = _head;
        return _cursor ? _cursor->_piece : nullptr;
    }
    TrackPiece* Next() {
        if (_cursor) {
            _cursor = _cursor->_next;
        }
        return _cursor ? _cursor->_piece : nullptr;
    }
    // Puts the cursor on the node at a 0-based index (behind the list when there is none).
    TrackPiece* SeekIndex(int32_t index);

    bool Empty() const { return _head == nullptr; }

    uint8_t _ownsPieces = 0;
    TrackPieceNode* _head = nullptr;
    TrackPieceNode* _tail = nullptr;
    TrackPieceNode* _cursor = nullptr;
    TrackPieceNode* _freeNodes = nullptr;
    // Counts every insertion and removal, so that whoever keeps something about the laid pieces
    // can tell that the list changed without it.
    uint64_t _changes = 0;

private:
    TrackPieceList(const TrackPieceList&) = delete;
    TrackPieceList& operator=(const TrackPieceList&) = delete;
};
