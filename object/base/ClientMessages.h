// Sending to the client: every server-to-client message goes to all clients (client 0) with
// flags 1, written in its field order and released straight after sending.
#pragma once

#include <cstdint>

#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"

// write(EngineMessage*) writes the fields; nothing is sent when the engine gives no message.
template <class WriteFields> void SendToAllClients(uint8_t id, WriteFields write) {
    EngineMessage* message = g_serverInterface->CreateMessage();
    if (!message) {
        return;
    }
    write(message);
    g_serverInterface->SendToClient(message, id, 0, MESSAGE_GUARANTEED);
    message->Release();
}

// Sends MSG_NOTICE with the low 16 bits of code: the client shows that entry of its text table.
void SendClientNotice(uint32_t code);

// Sends MSG_CASH_DELTA: a positive amount is a charge, a negative one a refund.
void SendCashDelta(float amount);
