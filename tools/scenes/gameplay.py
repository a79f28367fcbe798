#!/usr/bin/env python3
"""Writes assets/Scenes/GamePlay.json: the gameplay scene's objects, and its panels for
every theme. Layout numbers live at the top; run again after changing them.

    python3 tools/scenes/gameplay.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
ART = "Art/GamePlay/"
KINDS = range(5)
FLAVOURS = [12, 12, 12, 12, 10]

# Table space: the origin is the table's centre; the worktop's top is at SURFACE.
SURFACE = 560
TABLE_START_Y = -720       # the table's place in the mixing layout (screen centre origin)
BOWL = (-40, SURFACE + 225)
BOWL_SCALE = 0.85
INGREDIENT_SCALE = 0.9
PAN = (-640, SURFACE + 70)
CUPCAKE = (0, SURFACE - 10)
OVEN = (0, 380)
OVEN_SCALE = 0.8
EGG = (130, 162)

S = "#Canvas/Screen"
STAGE = S + "/ZoomObject/Stage"
TABLE = STAGE + "/Table"
BOWLP = TABLE + "/Bowl"


def rect(pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor=(0.5, 0.5), **extra):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    r.update(extra)
    return r


def image(sprite, raycast=False, **extra):
    c = {"type": "Image", "sprite": ART + sprite if sprite and "/" not in sprite else sprite,
         "raycastTarget": raycast}
    c.update(extra)
    return c


def obj(name, r=None, components=None, children=None, **extra):
    o = {"name": name}
    if r is not None:
        o["rect"] = r
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


OBJECT_KEYS = ("active", "rotation", "scale", "tag")


def picture(name, sprite, size, pos=(0, 0), pivot=(0.5, 0.5), **extra):
    comps = extra.pop("components", [])
    object_fields = {k: extra.pop(k) for k in OBJECT_KEYS if k in extra}
    return obj(name, rect(pos, size, pivot), [image(sprite, **extra)] + comps, **object_fields)


# ---- the bowl -------------------------------------------------------------------------
def mix(name, sprite, active=True, transparent=True, children=None):
    kids = children or []
    if sprite:
        kids = [picture("Picture", sprite, (440, 110),
                        color=[1, 1, 1, 0] if transparent else [1, 1, 1, 1])] + kids
    return obj(name, rect((0, 30), (440, 110)), children=kids, active=active)


def hidden(name, sprite, size, pos, fade):
    # Contents in the bowl: faded in (sugar, flour, milk) or shown (eggs, butter).
    return picture(name, sprite, size, pos, color=[1, 1, 1, 0 if fade else 1], active=False)


WHISK = obj("Whisk", rect((0, 900), (150, 470), (0.5, 0.08)),
            [image("whisk", True), {"type": "Whiper", "interactable": False, "transition": 0}],
            active=False)

BOWL_CONTENTS = [
    picture("Floor", "mix_0", (440, 110)),
    hidden("Egg1", "bowl_egg1", (200, 90), (-70, 10), False),
    hidden("Egg2", "bowl_egg2", (240, 100), (-70, 10), False),
    hidden("Butter", "bowl_butter", (150, 80), (110, 0), False),
    hidden("Sugar", "bowl_sugar", (200, 80), (60, 20), True),
    hidden("Flour", "bowl_flour", (220, 90), (-20, 25), True),
    hidden("Milk", "bowl_milk", (380, 100), (0, -5), True),
    WHISK,
]


def silhouette(name, sprite, size, pos, rot, tag):
    return obj(name, rect(pos, size), [image(sprite, color=[1, 1, 1, 0.9]),
                                        {"type": "BoxCollider2D", "size": list(size)}],
               tag=tag, active=False, rotation=rot,
               scale=[INGREDIENT_SCALE / BOWL_SCALE] * 2 + [1])


SILHOUETTES = [
    silhouette("Egg", "egg_silhouette", EGG, (-40, 260), 0, "Egg"),
    silhouette("Butter", "butter_silhouette", (220, 130), (0, 250), -20, "Butter"),
    silhouette("Sugar", "sugar_silhouette", (180, 240), (60, 300), 10, "Sugar"),
    silhouette("Flour", "flour_silhouette", (190, 250), (40, 310), 10, "Flour"),
    silhouette("Milk", "milk_silhouette", (130, 270), (90, 280), 60, "Milk"),
]

BOWL_OBJ = obj(
    "Bowl", rect(BOWL, (520, 460)),
    [{"type": "Bowl", "interactable": False, "transition": 0, "silhouette": TABLE + "/BowlTarget",
      "bowlIngredient": BOWLP + "/Stream", "ingredientAnimation": BOWLP, "openSound": "PourBatter"},
     {"type": "Animation", "clip": ART + "Anim/BowlPour", "playAutomatically": False},
     {"type": "BoxCollider2D", "size": [420, 260], "offset": [0, -60]}],
    [picture("Back", "bowl_back", (520, 200), (0, 30), (0.5, 0), raycast=True),
     mix("Mix0", None, children=BOWL_CONTENTS),
     mix("Mix1", "mix_1", active=False),
     mix("Mix2", "mix_2", active=False),
     mix("Mix3", "mix_3", active=False),
     mix("Mix4", None, active=False, children=[
         picture("Base", "mix_4_base", (440, 110)),
         picture("Layer1", "mix_4_layer1", (440, 110), color=[1, 1, 1, 0]),
         picture("Layer2", "mix_4_layer2", (440, 110), color=[1, 1, 1, 0])]),
     picture("Front", "bowl_front", (520, 260), (0, 30), (0.5, 1), raycast=True),
     picture("Stream", "batter_stream", (90, 320), (-250, 40), (0.5, 1), active=False, rotation=-35),
     obj("Silhouettes", rect((0, 30), (10, 10)), children=SILHOUETTES)],
    scale=[BOWL_SCALE, BOWL_SCALE, 1])


# ---- the ingredients ------------------------------------------------------------------
def ingredient(name, kind, sprite, size, pos, target, contents, sound, clip, **fields):
    comp = {"type": kind, "transition": 0, "silhouette": BOWLP + "/Silhouettes/" + target,
            "bowlIngredient": BOWLP + "/Mix0/" + contents, "ingredientAnimation": TABLE + "/Ingredients/" + name,
            "openSound": sound}
    comp.update(fields)
    return obj(name, rect(pos, size),
               [image(sprite, True), comp,
                {"type": "Animation", "clip": ART + "Anim/" + clip, "playAutomatically": False},
                {"type": "BoxCollider2D", "size": [size[0] * 0.7, size[1] * 0.7]}],
               scale=[INGREDIENT_SCALE, INGREDIENT_SCALE, 1])


# One row along the worktop's front edge, in front of the bowl.
FRONT = SURFACE - 30


def stand(height):
    return FRONT + height * INGREDIENT_SCALE / 2


INGREDIENTS = obj("Ingredients", rect((0, 0), (10, 10)), children=[
    ingredient("Egg1", "Egg", "egg", EGG, (-409, stand(EGG[1])), "Egg", "Egg1", "Open_Eggs", "Egg",
               bowlIngredient2=BOWLP + "/Mix0/Egg2", item_eggBreak=ART + "egg_break"),
    ingredient("Egg2", "Egg", "egg", EGG, (-284, stand(EGG[1])), "Egg", "Egg1", "Open_Eggs", "Egg",
               bowlIngredient2=BOWLP + "/Mix0/Egg2", item_eggBreak=ART + "egg_break"),
    ingredient("Butter", "Butter", "butter", (220, 130), (-121, stand(130)), "Butter", "Butter", "Open_Butter",
               "Butter", item_butterHolder=ART + "butter_holder"),
    ingredient("Sugar", "Sugar", "sugar_00", (180, 240), (67, stand(240)), "Sugar", "Sugar", "Open_Sugar", "Sugar",
               frames=[ART + "sugar_00", ART + "sugar_01", ART + "sugar_02"]),
    ingredient("Flour", "Flour", "flour_00", (190, 250), (241, stand(250)), "Flour", "Flour", "Open_Flour", "Flour",
               frames=[ART + "flour_00", ART + "flour_01", ART + "flour_02"]),
    ingredient("Milk", "Milk", "milk", (130, 270), (394, stand(270)), "Milk", "Milk", "Open_Milk", "Milk"),
])


# ---- pan, spill and the cupcake -------------------------------------------------------
PAN_OBJ = obj(
    "Pan", rect(PAN, (440, 190)),
    [image("pan", True),
     {"type": "BakingPan", "interactable": False, "transition": 0, "silhouette": STAGE + "/Oven/Inside/PanTarget"},
     {"type": "BoxCollider2D", "size": [360, 150]}],
    [picture("Layer1", "pan_layer1", (380, 80), (0, 40), color=[1, 1, 1, 0]),
     picture("Layer2", "pan_layer2", (300, 60), (0, 42), color=[1, 1, 1, 0])],
    active=False)

SPILL = obj("SpilledMix", rect((PAN[0] + 250, SURFACE - 25), (260, 90)),
            [image("spilled_mix", color=[1, 1, 1, 0])],
            [picture("Layer", "spilled_mix_layer", (180, 50), (-10, 8), color=[1, 1, 1, 0])])

BOWL_TARGET = obj("BowlTarget", rect((PAN[0] + 150, PAN[1] + 300), (520, 400)),
                  [image("bowl_silhouette", color=[1, 1, 1, 0.9]),
                   {"type": "BoxCollider2D", "size": [300, 220]}],
                  tag="Bowl", active=False, scale=[BOWL_SCALE, BOWL_SCALE, 1], rotation=35)


def piece(name, pos, pivot, size):
    return obj(name, rect(pos, size, pivot, anchor=(0.5, 0)), [{"type": "Image", "enabled": False, "raycastTarget": False}])


SMOKE = obj("Smoke", rect((0, 200), (10, 10), anchor=(0.5, 0)), [{
    "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 1.2, "rateOverTime": 14,
    "bursts": [{"time": 0, "count": 10}], "maxParticles": 60, "startLifetime": [1.2, 2.2],
    "startSpeed": [60, 160], "startSize": [120, 220], "startRotation": [0, 360],
    "startColor": [1, 1, 1, 0.9], "gravity": -40, "shape": 3, "boxSize": [300, 80],
    "alphaOverLife": {"keys": [[0, 0.9], [1, 0]]}, "sizeOverLife": {"keys": [[0, 0.6], [1, 1.4]]},
    "sprite": ART + "smoke_puff"}], active=False)

CUPCAKE_OBJ = obj(
    "CupCake", rect(CUPCAKE, (460, 560), (0.5, 0)),
    [{"type": "CupCake", "plate": TABLE + "/CupCake/Plate", "cake": TABLE + "/CupCake/Cake",
      "cup": TABLE + "/CupCake/Cup", "frosting": TABLE + "/CupCake/Frosting", "smoke": TABLE + "/CupCake/Smoke"}],
    [piece("Plate", (0, -40), (0.5, 0.5), (620, 150)),
     piece("Cake", (0, 0), (0.5, 0), (360, 240)),
     piece("Cup", (0, -30), (0.5, 0), (420, 180)),
     piece("Frosting", (0, 240), (0.5, 0.35), (420, 270)),
     obj("DropArea", rect((0, 260), (460, 480), anchor=(0.5, 0)),
         [{"type": "BoxCollider2D", "size": [460, 480]}], tag="DropArea"),
     SMOKE])


# ---- the drawer -----------------------------------------------------------------------
# The slot's rectangle ends at table y 159 and its pivot is the table's origin, so the
# drawer's local y is in table units: at 9 the drawer is above the slot (out of sight), at
# -275 inside it.
SLOT_HEIGHT = 1400
TRAY = {"anchorMin": [-1.5, 0], "anchorMax": [2.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 150],
        "sizeDelta": [0, 300]}
DRAWER = obj(
    "DrawerSlot",
    {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, (SLOT_HEIGHT - 159) / SLOT_HEIGHT],
     "anchoredPosition": [0, 0], "sizeDelta": [0, SLOT_HEIGHT]},
    [{"type": "RectMask2D"}],
    [obj("Drawer", {"anchorMin": [0.375, (SLOT_HEIGHT - 159) / SLOT_HEIGHT],
                    "anchorMax": [0.625, (SLOT_HEIGHT - 159) / SLOT_HEIGHT], "pivot": [0.5, 0],
                    "anchoredPosition": [0, 9], "sizeDelta": [0, 460]},
         scale=[2, 1, 1],
         children=[
             obj("Tray", dict(TRAY), [image("drawer", imageType=1)], scale=[0.25, 1, 1]),
             obj("Scroller", dict(TRAY, sizeDelta=[-60, 300]),
                 [{"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                  {"type": "ContentTouchManager"},
                  {"type": "ScrollRect", "content": TABLE + "/DrawerSlot/Drawer/Scroller/Viewport/Content",
                   "viewport": TABLE + "/DrawerSlot/Drawer/Scroller/Viewport", "horizontal": True,
                   "vertical": False, "movementType": 1, "elasticity": 0.1, "inertia": True,
                   "decelerationRate": 0.135}],
                 [obj("Viewport", {"stretch": True}, [{"type": "RectMask2D"}],
                      # Centred, so a row shorter than a wide screen sits in the middle.
                      [obj("Content", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                       "anchoredPosition": [0, 0], "sizeDelta": [100, 290]},
                           [{"type": "HorizontalLayoutGroup", "childAlignment": 3,
                             "childControlWidth": False, "childControlHeight": False,
                             "childForceExpandWidth": False, "childForceExpandHeight": False},
                            {"type": "ContentSizeFitter", "horizontalFit": 2}])])],
                 scale=[0.25, 1, 1])])])

# Behind the worktop, so it moves with the table; on the left, so it stays in sight when the
# table slides right for pouring.
# Each theme bakes in a kitchen of its own colours.
THEMED_TABLE = {"type": "ThemePicture", "spriteFormat": ART + "table_{0}"}
THEMED_WALL = {"type": "ThemePicture", "spriteFormat": ART + "kitchen_{0}"}

CHARACTER = obj("CharacterPos", rect((-250, SURFACE - 90), (320, 480), (0.5, 0)), scale=[1.3, 1.3, 1])


TABLE_OBJ = obj(
    "Table",
    {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [0, TABLE_START_Y],
     "sizeDelta": [0, 1200]},
    # Landscapes have height to spare around the table but not width to lose: the table, and
    # with it everything the child touches, is bigger there (recorded as its start scale).
    components=[{"type": "TransformScaler", "_scaleDefaultLandscape": 1.35, "_scaleDefaultPortrait": 1,
                 "_scaleWide": 1.05, "_scaleVeryWide": 1.1}],
    children=[
        CHARACTER,
        # The counter repeats to each side for the widest screens.
        picture("Worktop", "table_0", (2800, 620), (0, SURFACE + 40), (0.5, 1), components=[THEMED_TABLE]),
        picture("WorktopLeft", "table_0", (2800, 620), (-2790, SURFACE + 40), (0.5, 1), components=[THEMED_TABLE]),
        picture("WorktopRight", "table_0", (2800, 620), (2790, SURFACE + 40), (0.5, 1), components=[THEMED_TABLE]),
        DRAWER, SPILL, PAN_OBJ, BOWL_TARGET, BOWL_OBJ, INGREDIENTS, CUPCAKE_OBJ],
    tag="Table")


# ---- the oven, the character and the buttons ------------------------------------------
OVEN_OBJ = obj(
    "Oven", rect(OVEN, (1000, 900)),
    [image("oven"), {"type": "Animator", "controller": ART + "Anim/Oven"}],
    [obj("Inside", {"stretch": True}, children=[
        obj("PanTarget", rect((0, -130), (440, 190)),
            [image("pan_silhouette", color=[1, 1, 1, 0.9]), {"type": "BoxCollider2D", "size": [360, 150]}],
            tag="BakingPan", active=False, scale=[0.6, 0.6, 1]),
        picture("Glow", "oven_glow", (700, 420), (0, -40), active=False),
        picture("Door", "oven_door", (800, 560), (0, 0), active=False)])],
    active=False, scale=[OVEN_SCALE, OVEN_SCALE, 1])

STRETCH = {"stretch": True}


def button(name, holder_rect, sprite, pressed, operation, animator=None):
    holder_components = [{"type": "Animator", "controller": animator}] if animator else []
    return obj(name + "Holder", holder_rect, holder_components, [
        obj(name, STRETCH, [
            image(sprite, True),
            {"type": "Button", "transition": 2, "spriteState": {"pressedSprite": ART + pressed},
             "onClickTarget": "#GamePlayManager", "onClickOperation": operation},
            {"type": "ClickSound", "clipName": "ButtonClick"},
            # A wide landscape phone is short: sized to its height alone, a button would be
            # smaller than a fingertip.
            {"type": "TransformScaler", "_scaleWide": HUD_WIDE_SCALE, "_scaleVeryWide": HUD_WIDE_SCALE}])])


HUD_WIDE_SCALE = 1.45

HUD = [
    button("HomeButton", rect((150, -160), (170, 170), anchor=(0, 1)), "home_static", "home_pressed", "HomeScreen"),
    button("PlayButton", rect((-175, -180), (240, 240), anchor=(1, 1)), "play_static", "play_pressed", "PlayNext",
           ART + "Anim/PlayButton"),
]

SCREEN = obj("Screen", STRETCH, children=[
    obj("Background", {}, [image("kitchen_0"), THEMED_WALL, {"type": "ExpandBgBySizeDelta"}]),
    obj("ZoomObject", {"stretch": True, "pivot": [0.5, 0.5 + OVEN[1] / 2048]}, children=[
        obj("Stage", STRETCH, children=[OVEN_OBJ, TABLE_OBJ])]),
] + HUD)


# ---- the panels -----------------------------------------------------------------------
def witch_drops():
    path = os.path.join(ASSETS, "Themes/2/00Flavours/drops.json")
    if not os.path.exists(path):
        return [[0, 120]] * FLAVOURS[2]
    drops = json.load(open(path))
    return [drops.get(f"flavour_{n:02}", [0, 120]) for n in range(FLAVOURS[2])]


def panel(atlas, prefix, item, tag, count, visual=True, offsets=None, amounts=None, scale=1.0, drops=None):
    themes = []
    for k in KINDS:
        n = count(k)
        t = {"characterKind": k, "thumbnailsCount": n, "itemScale": scale}
        if offsets:
            t["itemsOffset"] = [list(offsets)] * n
        if amounts:
            t["itemsAmount"] = amounts[:n]
        if drops and k in drops:
            t["witchDropsOffset"] = drops[k]
        themes.append(t)
    return {"spaceingX": 36, "thumbsAtlasPath": atlas, "thumbsNamesPrefix": prefix,
            "addingItem": "Prefabs/GamePlay/" + item, "setVisualSilhouette": visual,
            "panelThemeParams": themes, "categoryTag": tag}


PANELS = [
    panel("Themes/{0}/00Flavours/Flavours", "flavour_{0:D2}", "FlavourItem", "Cake", lambda k: FLAVOURS[k],
          offsets=(0, 420), scale=0.9, drops={2: witch_drops()}),
    panel("Themes/{0}/Thumbs/Cups/Cups", "cup_{0:D2}", "CupItem", "Cup", lambda k: 8),
    panel("Themes/{0}/Thumbs/Plates/Plates", "plate_{0:D2}", "PlateItem", "Plate", lambda k: 8),
    panel("Themes/{0}/Thumbs/Frostings/Frostings", "frosting_{0:D2}", "FrostingItem", "Frosting", lambda k: 8,
          offsets=(0, 0)),
    panel("Themes/{0}/Thumbs/Sprinkles/Sprinkles", "sprinkle_{0:D2}", "SprinkleItem", "DropArea", lambda k: 8,
          visual=False, amounts=[1, 3, 1, 1, 3, 1, 3, 1]),
    panel("Themes/{0}/Thumbs/Toppings/Toppings", "topping_{0:D2}", "ToppingItem", "DropArea", lambda k: 8,
          visual=False),
]

MANAGER = obj("GamePlayManager", components=[{
    "type": "GamePlayManager",
    "screen": S, "bakingPan": TABLE + "/Pan", "spilledMix": TABLE + "/SpilledMix", "cupCake": TABLE + "/CupCake",
    "itemsContent": TABLE + "/DrawerSlot/Drawer/Scroller/Viewport/Content",
    "firstItemTemplate": "Prefabs/GamePlay/Thumbnail",
    "scrollPanel": TABLE + "/DrawerSlot/Drawer/Scroller",
    "playButtonAnimator": S + "/PlayButtonHolder", "homeButton": S + "/HomeButtonHolder/HomeButton",
    # Content units a frame at 60 frames a second: the row glides back from about 3000 units
    # ahead in half a second.
    "snapScrollRelativeSpeed": 100,
    "panelParams": PANELS,
    "characterPos": TABLE + "/CharacterPos",
    "item_whiper": BOWLP + "/Mix0/Whisk",
    "mixes": [BOWLP + "/Mix" + str(i) for i in range(5)],
    "bowl": BOWLP,
    "vIcon": "Prefabs/GamePlay/VIcon",
    "table": TABLE, "drawer": TABLE + "/DrawerSlot/Drawer", "Ingredients": TABLE + "/Ingredients",
    "bg": STAGE + "/Oven", "zoomObject": S + "/ZoomObject",
    "splashParticles": "Prefabs/GamePlay/Splash", "silhouetteTemplate": "Prefabs/GamePlay/Silhouette",
    "next_static": ART + "next_static", "next_pressed": ART + "next_pressed"}])

SCENE = {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#f6e3d6"}]},
    {"template": "MeboCore/Prefabs/Loader"},
    {"name": "Canvas", "rect": {}, "components": [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 0},
        {"type": "CanvasScaler", "referenceResolution": [945, 2048], "matchWidthOrHeight": 1}],
     "children": [SCREEN]},
    MANAGER,
]}

HEADER = ("// The gameplay scene: one cupcake from the first ingredient to the last decoration.\n"
          "// Written by tools/scenes/gameplay.py; change the script and run it again.\n")

if __name__ == "__main__":
    out = os.path.join(ASSETS, "Scenes", "GamePlay.json")
    with open(out, "w") as f:
        f.write(HEADER + json.dumps(SCENE, indent=1) + "\n")
    print("wrote", out)
