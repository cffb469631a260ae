// One record of the panel configuration: which template address shows which panel.
#pragma once
#include <string>

#include "ui/ui_id.h"

struct UIConfigData {
    UIId id = UIId::None;
    // Address of the panel template, as the addressable loader understands it.
    std::string path;
    // Kept in the record; the panel manager caches every template it loads anyway.
    bool needCache = false;
};
