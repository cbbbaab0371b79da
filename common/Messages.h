// Message ids both modules agree on (one byte each), with each payload in field order.
// u16 = WriteWord/ReadWord, u32 = WriteDWord/ReadDWord, string[N] = the receiver's buffer size.
#pragma once

#include <cstdint>

// Client to server.
constexpr uint8_t MSG_INPUT_STATE = 1;        // u32 command bits; Rotation (pitch, yaw, 0); f32 yaw; f32 cash
constexpr uint8_t MSG_PLACE_ITEM = 2;         // Vector3 ground point; u32 ItemId
constexpr uint8_t MSG_BUY_ROLLING_STOCK = 3;  // u32 ItemId; ObjectHandle clicked track piece
constexpr uint8_t MSG_REMOVE_OBJECT = 4;      // ObjectHandle
constexpr uint8_t MSG_CLICK_OBJECT = 5;       // ObjectHandle right-clicked object
constexpr uint8_t MSG_TRAIN_FASTER = 7;       // none
constexpr uint8_t MSG_TRAIN_SLOWER = 8;       // none
constexpr uint8_t MSG_TRAIN_STOP = 9;         // none
constexpr uint8_t MSG_TRAIN_STOP_ALT = 10;    // none
constexpr uint8_t MSG_CATALOGUE_REQUEST = 50; // none; reply MSG_CATALOGUE
constexpr uint8_t MSG_DESCRIPTION_REQUEST = 51;      // string instance ID [30]; reply MSG_DESCRIPTION
constexpr uint8_t MSG_TOGGLE_NAVFLAG_EDIT = 53;      // none
constexpr uint8_t MSG_SAVE_NAVFLAGS = 54;            // none
constexpr uint8_t MSG_LOAD_LAYOUT = 55;              // string path [255]; reply MSG_SET_CASH
constexpr uint8_t MSG_SAVE_LAYOUT = 56;              // string path [255]; string description [255];
                                                     // u32 landscape index; u32 mode (1 free build); f32 cash
constexpr uint8_t MSG_WRITE_TRACK_REPORT = 57;       // u32 picture number; u32 unused
constexpr uint8_t MSG_MUSIC_SETTING = 58;            // f32 music_enabled
constexpr uint8_t MSG_SOUND_SETTING = 59;            // f32 sound_enabled
constexpr uint8_t MSG_RELAY_TO_OBJECT = 70;          // ObjectHandle target; ObjectHandle payload
constexpr uint8_t MSG_REMOVE_SCRIPT_OBJECT = 98;     // ObjectHandle
constexpr uint8_t MSG_CREATE_SCRIPT_OBJECT = 99;     // string instance ID [30]; Vector3; Rotation
constexpr uint8_t MSG_ROTATE_SCRIPT_OBJECT = 103;    // ObjectHandle; string filter [50]; Rotation
constexpr uint8_t MSG_MOVE_SCRIPT_OBJECT = 104;      // ObjectHandle; string filter [50]; Vector3
constexpr uint8_t MSG_SET_SCRIPT_OBJECT_ALPHA = 105; // ObjectHandle; string filter [50]; f32 alpha
constexpr uint8_t MSG_BASE_HEIGHT = 202;             // f32 landscape base height
constexpr uint8_t MSG_FRAME_TICK = 203;              // none

// Server to client (always to every client).
constexpr uint8_t MSG_TRACK_OBJECT_READY = 6; // ObjectHandle new track model
constexpr uint8_t MSG_CATALOGUE = 50;         // u16 n; string of n characters (CatalogTokens)
constexpr uint8_t MSG_DESCRIPTION = 51;       // u16 n; string of n characters
constexpr uint8_t MSG_MISSION_COMPLETE = 60;  // none
constexpr uint8_t MSG_NOTICE = 61;            // u16 notice code
constexpr uint8_t MSG_SMOKE_EMITTER = 70;     // ObjectHandle; string texture; u32 0; f32 0; f32 10
constexpr uint8_t MSG_SMOKE_PUFF = 71;        // Vector3 position; Rotation; f32 speed;
                                              // Vector3 turned stack offset; f32 update count
constexpr uint8_t MSG_CASH_DELTA = 200;       // f32 amount: positive charge, negative refund
constexpr uint8_t MSG_SET_CASH = 201;         // f32 cash

// Input command bits of MSG_INPUT_STATE (input commands 1 to 6 held).
constexpr uint32_t INPUT_BIT_COMMAND1 = 0x01;
constexpr uint32_t INPUT_BIT_COMMAND2 = 0x02;
constexpr uint32_t INPUT_BIT_COMMAND3 = 0x04;
constexpr uint32_t INPUT_BIT_COMMAND4 = 0x08;
constexpr uint32_t INPUT_BIT_COMMAND5 = 0x10;
constexpr uint32_t INPUT_BIT_COMMAND6 = 0x20;

// Object messages the server sends to its own engine objects.
constexpr uint32_t OBJMSG_RELAYED_OBJECT = 70; // ObjectHandle (read back as u32)
constexpr uint32_t OBJMSG_RUN_ACTION = 100;    // string action name [30]
constexpr uint32_t OBJMSG_PLAY_SOUND = 101; // string file [259]; u8 looping; f32 inner; f32 outer; u8 volume

// Cash value that stands for unlimited funds; it is never reduced.
constexpr float UNLIMITED_CASH = 99999.0f;
