#!/usr/bin/env python3
"""Writes assets/Scenes/Select.json: the theme selection, a snapping row of the five theme
cards with their characters and play badges, the focus dots, the back button and the click
blocker. Run again after changing it:

    python3 tools/scenes/select.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ART = "Art/Select/"
S = "#Canvas/Screen"
ROW = S + "/Row"
CONTENT = ROW + "/Viewport/Content"
CARD = (560, 820)
# Negative: the cards' slots are wider than the shrunk cards beside the one in focus, which
# then show clearly on both sides of it on a phone.
SPACING = -12
NAMES = ["Girl", "Cow", "Witch", "Boy", "Panda"]


def rect(pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def card(k):
    name = NAMES[k]
    return {
        "name": name, "rect": rect(size=CARD),
        "components": [
            {"type": "Image", "sprite": ART + f"theme_card_{k}"},
            {"type": "Button", "transition": 2, "targetGraphic": f"{CONTENT}/{name}/PlayBadge",
             "spriteState": {"highlightedSprite": ART + "play_badge", "pressedSprite": ART + "play_badge_pressed"}},
            {"type": "ClickSound", "clipName": "ButtonClick"},
            {"type": "DynamicScrollPoint"},
            {"type": "SizeDeltaFocusEffect", "referenceSize": list(CARD), "minEffectValue": 0.7,
             "maxEffectValue": 1.0},
            {"type": "SelectThemeButton", "_index": k, "_playButton": f"{CONTENT}/{name}/PlayBadge",
             "_focusButton": f"{S}/Dots/Dot{k}"}],
        "children": [
            # The character's feet on the card's floor (card pixel 280, 700).
            {"name": "CharacterBox", "template": f"Prefabs/Characters/characterBox_{k}",
             "rect": rect((0, 9), (320, 480)), "scale": [1.3, 1.3, 1]},
            {"name": "PlayBadge", "rect": rect((0, -390), (200, 200)),
             "components": [{"type": "Image", "sprite": ART + "play_badge", "raycastTarget": False}]}]}


DOT_CELL = 136  # a dot's touch area; its picture is smaller and keeps its own size


def dot(k):
    return {"name": f"Dot{k}", "rect": rect(size=(DOT_CELL, DOT_CELL)),
            "components": [
                {"type": "LayoutElement", "preferredWidth": DOT_CELL, "preferredHeight": DOT_CELL},
                {"type": "Image", "color": [1, 1, 1, 0]},
                {"type": "SelectThemeFocusButton", "_image": f"{S}/Dots/Dot{k}/Face",
                 "_normalModeSprite": ART + "focus_dot", "_selectedModeSprite": ART + "focus_dot_selected"},
                {"type": "ClickSound", "clipName": "ButtonClick"}],
            "children": [{"name": "Face", "rect": rect(size=(64, 64)),
                          "components": [{"type": "Image", "sprite": ART + "focus_dot", "raycastTarget": False}]}]}


# The dots' place under the title ribbon (y from the top of the 2048-unit canvas), and on wide
# landscapes, where the cards fill the height, under the row at the bottom.
DOTS_TOP = -420
DOTS_BOTTOM = -1800


SCREEN = {
    "name": "Screen", "rect": {"stretch": True},
    # In a right-to-left language the back button goes to the other corner, its arrow turned
    # over, and the kitchen behind mirrors; the row keeps its order, which its dots follow.
    "components": [{"type": "FlipLayout"}],
    "children": [
        {"name": "Background", "rect": {},
         "components": [{"type": "Image", "sprite": "Art/Home/background", "color": "#f4e6f8", "raycastTarget": False},
                        {"type": "ExpandBgBySizeDelta"},
                        {"type": "FlipParams", "param": {"mirror": True}}]},
        {"name": "Title", "rect": rect((0, -200), (900, 220), anchor=(0.5, 1)),
         "components": [{"type": "Image", "sprite": ART + "select_title", "raycastTarget": False},
                        {"type": "TallScreenScaler"}]},
        # The row spans the screen; its content's padding lets the first and last cards come
        # to the middle whatever the screen's width.
        {"name": "Row",
         "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [0, 20],
                  "sizeDelta": [0, 1000]},
         "components": [
             {"type": "Image", "color": [1, 1, 1, 0]},
             # The glide switches its raycasts off, so no card takes a touch while the row moves.
             {"type": "CanvasGroup"},
             {"type": "ScrollRect", "content": CONTENT, "viewport": ROW + "/Viewport", "horizontal": True,
              "vertical": False, "movementType": 1, "elasticity": 0.1, "inertia": True,
              "decelerationRate": 0.135, "scrollSensitivity": 400},
             {"type": "ScrollRectController"},
             {"type": "EasedScrollRectMover", "scrollController": ROW, "scrollRect": ROW, "canvasGroup": ROW,
              "settings": {"easing": 11, "animationLength": 0.4}},
             # A fast swipe glides straight on to the next card instead of coasting first.
             {"type": "ScrollFocusController", "scrollRect": ROW, "scrollMover": ROW, "flingToNext": True,
              "focusPoints": [f"{CONTENT}/{n}" for n in NAMES]},
             {"type": "CenteringPadding", "layout": CONTENT, "itemWidth": CARD[0]},
             # Tablets and landscapes show the cards at a smaller share of their size (the focus
             # effect's range there); the row grows to keep them big for a finger.
             {"type": "TransformScaler", "_scaleDefaultPortrait": 1.5, "_scaleTall": 0.667, "_scaleVeryTall": 0.667,
              "_scaleDefaultLandscape": 1.6, "_scaleWide": 1.15, "_scaleVeryWide": 1.25}],
         "children": [
             {"name": "Viewport", "rect": {"stretch": True}, "components": [{"type": "RectMask2D"}],
              "children": [
                  {"name": "Content",
                   "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [3000, 1000]},
                   "components": [
                       {"type": "HorizontalLayoutGroup", "padding": {"left": 200, "right": 200}, "spacing": SPACING,
                        "childAlignment": 4, "childForceExpandWidth": False, "childForceExpandHeight": False},
                       {"type": "ContentSizeFitter", "horizontalFit": 2}],
                   "children": [card(k) for k in range(5)]}]}]},
        {"name": "Dots", "rect": rect((0, DOTS_TOP), (5 * DOT_CELL + 4 * 16, DOT_CELL), anchor=(0.5, 1)),
         "components": [{"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": 4,
                         "childForceExpandWidth": False, "childForceExpandHeight": False},
                        {"type": "UniversalRectTransfromToScreen",
                         "_positionPortrait": [0, DOTS_TOP], "_positionTall": [0, DOTS_TOP],
                         "_positionVeryTall": [0, DOTS_TOP], "_positionLandscape": [0, DOTS_TOP], "_scaleLandscape": 1.3,
                         "_positionWide": [0, DOTS_BOTTOM], "_scaleWide": 1.6,
                         "_positionVeryWide": [0, DOTS_BOTTOM], "_scaleVeryWide": 1.8}],
         "children": [dot(k) for k in range(5)]},
        # Held by its outer corner, so that growing on a landscape phone never takes it off screen.
        {"name": "BackButton", "rect": rect((40, -60), (160, 160), pivot=(0, 1), anchor=(0, 1)),
         "components": [
             {"type": "Image", "sprite": "MeboCore/Art/UI/button_round_small_normal"},
             {"type": "Button", "transition": 2,
              "spriteState": {"pressedSprite": "MeboCore/Art/UI/button_round_small_pressed"},
              "onClickTarget": "#SelectThemeManager", "onClickOperation": "OnBackButtonClick"},
             {"type": "ClickSound", "clipName": "ButtonClick"},
             {"type": "FlipLayout"},
             # A landscape phone is short: the button grows to stay a finger's size there.
             {"type": "TransformScaler", "_scaleWide": 1.5, "_scaleVeryWide": 1.8}],
         "children": [{"name": "Icon", "rect": rect(size=(96, 96)),
                       "components": [{"type": "Image", "sprite": "MeboCore/Art/UI/icon_back", "raycastTarget": False},
                                      {"type": "FlipParams", "param": {"mirror": True}}]}]},
        # Swallows every touch while the entry glide runs and once a theme is chosen.
        {"name": "ClickBlocker", "rect": {"stretch": True}, "active": False,
         "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
    ]}

SCENE = {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#bfe8d8"}]},
    {"template": "MeboCore/Prefabs/Loader"},
    {"name": "Canvas", "rect": {}, "components": [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 0},
        {"type": "CanvasScaler", "referenceResolution": [945, 2048], "matchWidthOrHeight": 1}],
     "children": [SCREEN]},
    {"name": "SelectThemeManager", "components": [{
        "type": "SelectThemeManager", "_scrollFocusController": ROW,
        "_characters": [f"{CONTENT}/{n}/CharacterBox/Character" for n in NAMES],
        "_clickBlocker": S + "/ClickBlocker"}]},
]}

HEADER = ("// The theme selection: a snapping row of the five themes; a tap on the one in focus chooses it.\n"
          "// Written by tools/scenes/select.py; change the script and run it again.\n")

if __name__ == "__main__":
    out = os.path.join(ROOT, "assets", "Scenes", "Select.json")
    with open(out, "w") as f:
        f.write(HEADER + json.dumps(SCENE, indent=1) + "\n")
    print("wrote", out)
