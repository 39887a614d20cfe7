#pragma once
// What the console's preview area reaches beyond the console.

class InfoDialogService;
class PluginHost;

struct PreviewServices {
    InfoDialogService *infoDialogs = nullptr; // the version box (the real one when null)
    PluginHost *plugins = nullptr;            // the plug-in host (one of its own when null)
};
