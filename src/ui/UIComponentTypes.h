#pragma once
// Template factories of the interface kit's components and of the window layer's
// behaviours, so window, toast and cell templates can carry them. Registered once per
// process (further calls do nothing); the start-up pass calls it before any window
// loads. Stored fields (all optional; left out keeps the default):
//   Canvas             overrideSorting, sortingOrder, sortingLayerName, planeDistance
//   CanvasGroup        alpha, interactable, blocksRaycasts, ignoreParentGroups
//   GraphicRaycaster   ignoreReversedGraphics
//   Image, NewImage    color, raycastTarget, preserveAspect, fillAmount
//   RawImage           color, raycastTarget
//   Text, NewText      text, fontSize, color, raycastTarget, richText; NewText also isGrey
//   HorizontalLayoutGroup, VerticalLayoutGroup   spacing, childForceExpandWidth,
//                      childForceExpandHeight, childControlWidth, childControlHeight
//   GridLayoutGroup    cellSize, spacing, constraintCount
//   ContentSizeFitter  horizontalFit, verticalFit ("Unconstrained", "MinSize", "PreferredSize")
//   Shadow, Outline    effectColor, effectDistance, useGraphicAlpha
//   UIDepth            order, isUI, isUpData, isEnableSet
//   UIClickEffect      musicIndex, isLockByEventListen, isChangeByColor, needChangeChildPath, ClickZoom
//   Msg, UIClickSound, HorseLampCity, MenuGrid  -
//   LoopScroll         beginDir (0..7)
//   DragSkel           isUseUI
//   UIScale            timer, isstart
//   Gradient           OneColor, TwoColor, m_Whole (1..2), m_GradientType (1..6), m_Everyword
// Every behaviour also reads "enabled". The rectangle transform's factory is the engine's own.
namespace farsail::ui {

void RegisterUIComponentTypes();

}  // namespace farsail::ui
