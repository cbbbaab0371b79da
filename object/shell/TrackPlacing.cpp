// Buying a track piece: the price is tested against the client's last reported cash, charged
// before the piece exists, and given back when the layout refuses the piece.
#include "common/Items.h"
#include "common/Notices.h"
#include "object/base/ClientMessages.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "object/trains/TrainManager.h"

int32_t ServerShell::PlaceTrackPiece(const Vector3* point, int32_t type, float yaw) {
    if (type < static_cast<int32_t>(ITEM_TRACK_FIRST) || type > static_cast<int32_t>(ITEM_TRACK_LAST)) {
        return 0;
    }
    if (_clientCash < TRACK_PRICE) {
        SendClientNotice(NOTICE_NOT_ENOUGH_CASH);
        return 0;
    }
    SendCashDelta(TRACK_PRICE);
    TrackPiece* piece = MakeTrackPiece(type, *point);
    if (!piece) {
        SendCashDelta(TRACK_REFUND);
        return 0;
    }
    piece->_refund = TRACK_REFUND;
    if (!_trackLayout.AddTrack(point->x, point->y, point->z, piece)) {
        SendCashDelta(piece->_refund);
        delete piece;
        return 0;
    }
    if (yaw != 0.0f) {
        piece->SetRotation(yaw);
    }
    return 1;
}
