/*
 * Sends all clients a MSG_NOTICE message carrying the code as a word.
 */
#include "object/shell/ClientMessages.h"

#include "common/Messages.h"

void SendClientNotice(uint32_t code) {
    SendToAllClients(MSG_NOTICE, [code](EngineMessage* message) { message->WriteWord(code); });
}
