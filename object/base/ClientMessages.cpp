/*
 * Each sender gives SendToAllClients a lambda that writes its one field, run only once a message
 * exists.
 */
#include "object/base/ClientMessages.h"

#include "common/Messages.h"

void SendClientNotice(uint32_t code) {
    SendToAllClients(MSG_NOTICE, [code](EngineMessage* message) { message->WriteWord(code); });
}

void SendCashDelta(float amount) {
    SendToAllClients(MSG_CASH_DELTA, [amount](EngineMessage* message) { message->WriteFloat(amount); });
}
