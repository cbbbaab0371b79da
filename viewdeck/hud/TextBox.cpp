/*
 * Shows wrapped text over the widget's picture. SetText breaks the text into lines, keeps one
 * engine string for each and renders them once into _textSurface; Draw then only blits the picture
 * and that surface. Font, width and line gap are read while SetText runs, so they must be set
 * before it: changing them later leaves the shown text as it is until the next SetText. The box
 * owns its font, colour, strings and text surface and frees them through g_client.
 */
#include "viewdeck/hud/TextBox.h"

#include <cstring>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/TextLayout.h"

namespace {

const FontRecord DEFAULT_FONT{255, 255, 255, "Arial", 15, 15, 0, 0, 0};

} // namespace

TextBox::TextBox() {
    SetFont(&DEFAULT_FONT);
}

TextBox::~TextBox() {
    if (!g_client) {
        return;
    }
    FreeLines();
    if (_font) {
        g_client->DeleteFont(_font);
    }
    if (_textColour) {
        g_client->DeleteColor(_textColour);
    }
    if (_textSurface) {
        g_client->DeleteSurface(_textSurface);
    }
}

void TextBox::SetFont(const FontRecord* font) {
    if (!font) {
        return;
    }
    if (_font) {
        g_client->DeleteFont(_font);
        _font = 0;
    }
    if (_textColour) {
        g_client->DeleteColor(_textColour);
        _textColour = 0;
    }
    // The face field need not be terminated: copy at most its 32 bytes.
    char face[sizeof font->_face + 1] = {};
    std::memcpy(face, font->_face, sizeof font->_face);
    _font =
        g_client->CreateFont(face, font->_width, font->_height, font->_style1, font->_style3, font->_style2);
    _textColour = g_client->CreateColor(ColourComponent255(font->_r), ColourComponent255(font->_g),
                                        ColourComponent255(font->_b), 0);
    // Replaces a gap set earlier, so SetLineSpacing has to follow SetFont. A height of 15 gives 7.
    _lineGap = int16_t(font->_height / 2);
}

void TextBox::SetLineSpacing(int16_t gap) {
    _lineGap = gap;
}

std::string TextBox::GetText() {
    return _text;
}

void TextBox::FreeLines() {
    for (StringHandle line : _lines) {
        // The handles belong to the box, so they are released before the list forgets them.
        g_client->FreeString(line);
    }
    _lines.clear();
}

void TextBox::SetText(const std::string& text) {
    _text = text;
    FreeLines();
    const MeasureWord measure = [this](const std::string& word) {
        // Each word needs a temporary engine string to be measured, freed again before the width
        // is returned.
        const StringHandle handle = g_client->CreateString(word.c_str());
        int32_t width = 0, height = 0;
        g_client->GetStringDims(_font, handle, &width, &height);
        g_client->FreeString(handle);
        return width;
    };
    for (const std::string& line :
         LayoutTextLines(_text, Wrap32(int64_t(_rect._w) - TEXTBOX_MARGIN), measure)) {
        _lines.push_back(g_client->CreateString(line.c_str()));
    }
    RenderLines();
}

void TextBox::RenderLines() {
    // Made at the first rendering with the size of the widget's picture and reused afterwards, so
    // the fill below has to remove the previous text.
    if (!_textSurface) {
        uint32_t w = 0, h = 0;
        g_client->GetSurfaceDims(_surface, &w, &h);
        _textSurface = g_client->CreateSurface(int32_t(w), int32_t(h));
    }
    if (!_textSurface) {
        return;
    }
    const SurfaceRect all{0, 0, _rect._w, _rect._h};
    g_client->FillRect(_textSurface, &all, _transparentColour);
    uint32_t surfaceWidth = 0, surfaceHeight = 0;
    g_client->GetSurfaceDims(_textSurface, &surfaceWidth, &surfaceHeight);
    int64_t y = 0;
    for (StringHandle line : _lines) {
        // Stopping early holds only for a gap of 0 or more. With a height of 15 and a gap of -20,
        // y falls by 5 for each line, so later lines can still be visible.
        if (_lineGap >= 0 && y >= int64_t(surfaceHeight)) {
            break; // the rest lies below the surface and would be clipped away
        }
        int32_t width = 0, height = 0;
        g_client->GetStringDims(_font, line, &width, &height);
        const SurfaceRect box{0, int32_t(y), width, height};
        g_client->DrawString(_textSurface, _font, line, &box, _textColour, _transparentColour);
        y += int64_t(height) + _lineGap;
    }
}

void TextBox::Draw(SurfaceHandle target) {
    if (!target) {
        target = g_client->GetScreenSurface();
    }
    if (!_visible) {
        return;
    }
    UpdateSurface();
    if (!_surface) {
        return;
    }
    BlitSurface(target, _rect._x, _rect._y);
    if (_textSurface) {
        // The text surface keeps the transparent colour wherever no text was drawn, so the picture
        // shows through there.
        g_client->DrawSurfaceTransparent(target, _textSurface, nullptr, _rect._x, _rect._y,
                                         _transparentColour);
    }
}
