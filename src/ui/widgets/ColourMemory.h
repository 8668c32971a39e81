#pragma once
// The first-colour memory of NewText and NewImage: the first access through their
// Color() stores the colour the graphic has then in `oldColor`, once per component.
template <class G>
void CaptureOldColor(G& graphic) {
    if (!graphic.isSetOldColor) {
        graphic.oldColor = graphic.GetColor();
        graphic.isSetOldColor = true;
    }
}
