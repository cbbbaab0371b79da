// A widget that shows a text: the text is broken into lines that fit the box's width, rendered
// with an engine font into a text surface of its own, and drawn over the box's picture. A text box
// needs a picture or a size before it shows any text, and its font before its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewdeck/hud/Widget.h"

// A font as the screens describe it. The style flags go to the engine as style1, style3, style2.
struct FontRecord {
    int32_t _r = 0;
    int32_t _g = 0;
    int32_t _b = 0;
    char _face[32] = {};
    int32_t _width = 0;
    int32_t _height = 0;
    uint8_t _style1 = 0;
    uint8_t _style2 = 0;
    uint8_t _style3 = 0;
};

// Pixels of the box's width that the text does not use.
constexpr int32_t TEXTBOX_MARGIN = 15;

class TextBox : public Widget {
public:
    // Hidden, no text, the default font: white "Arial" 15 x 15, no styles.
    TextBox();
    ~TextBox() override;

    // Own operations, continuing the widget's.
    // Stores the text, breaks it into lines and renders them.
    virtual void SetText(const std::string& text);
    virtual std::string GetText();
    // Replaces the font and text colour; the line gap becomes height / 2. Does not re-render.
    virtual void SetFont(const FontRecord* font);
    virtual void SetLineSpacing(int16_t gap);

    void Draw(SurfaceHandle target) override;

    size_t LineCount() const { return _lines.size(); }
    StringHandle Line(size_t index) const { return index < _lines.size() ? _lines[index] : 0; }
    SurfaceHandle GetTextSurface() const { return _textSurface; }
    FontHandle GetFont() const { return _font; }
    int16_t GetLineSpacing() const { return _lineGap; }

protected:
    void FreeLines();
    void RenderLines();

    FontHandle _font = 0;
    ColorHandle _textColour = 0;
    SurfaceHandle _textSurface = 0;
    std::vector<StringHandle> _lines;
    std::string _text;
    int16_t _lineGap = 0;
};
