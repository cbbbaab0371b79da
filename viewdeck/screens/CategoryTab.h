// A bottom-bar tab that opens the build catalogue on its category when the mouse moves over it.
// It shows only its picture, and not at all while a full-screen menu is up.
#pragma once

#include <string>

#include "viewdeck/hud/TextBox.h"

class EncyclopediaPanel;
class ShellServices;

class CategoryTab : public TextBox {
public:
    CategoryTab(std::string category, EncyclopediaPanel* catalogue, ShellServices* shell);

    void OnMouseMove(int x, int y) override;
    void Draw(SurfaceHandle target) override;

    const std::string& Category() const { return _category; }
    ShellServices* Shell() const { return _shell; }

private:
    std::string _category;
    EncyclopediaPanel* _catalogue;
    ShellServices* _shell;
};
