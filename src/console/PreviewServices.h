#pragma once
// What the ticket preview reaches beyond itself: the console's preview area
// and the options page 「整理券プレビュー」 are handed the same services. Each
// member is optional: the real one (or one of its own) when null.

class InfoDialogService;
class Pickers;
class Prompts;
class TicketPluginHost;

struct PreviewServices {
    InfoDialogService *infoDialogs = nullptr; // the version box and the calendar
    TicketPluginHost *plugins = nullptr;      // the plug-in host (one of its own when null)
    Prompts *prompts = nullptr;               // the message boxes
    Pickers *pickers = nullptr;               // the file picker
};
