#!/usr/bin/env python3
"""Writes assets/scenes/mission.json, the mission scene (build index 4).

The scene holds the mission controller (GamePlay) with everything its fields name, the
player, the HUD and panels on one canvas, the night's sky, fog and moonlight, and every
level: the holders levelManager, positionManager and cameraPathManager each have one
child per mission, in mission order. Missions 1-10 are built level by level below;
missions 11-30 are small arenas. Run it from anywhere: python3 tools/generate_mission_scene.py
"""

import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "assets", "scenes", "mission.json")
MISSIONS = 30

STONE = "materials/stone.json"
WOOD = "materials/wood.json"
EARTH = "materials/earth.json"
FOLIAGE = "materials/foliage.json"
FLAME = "materials/torch_flame.json"
CONTROLLER = "/GameController"


# ---- scene objects ----

def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, tag=None):
    node = {"name": name}
    if tag is not None:
        node["tag"] = tag
    if active is not None:
        node["active"] = active
    if position is not None:
        node["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        node["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        node["scale"] = [round(v, 3) for v in scale]
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def box(name, centre, size, material, yaw=0.0):
    """A solid block: a unit cube scaled to `size` metres, with a matching collider."""
    return obj(name, position=centre, rotation=[0, yaw, 0] if yaw else None, scale=size, components=[
        {"type": "MeshRenderer", "mesh": "Cube", "material": material},
        {"type": "BoxCollider", "size": [1, 1, 1]},
    ])


def ground(width, depth, material=EARTH):
    return box("Ground", [0, -0.25, 0], [width, 0.5, depth], material)


def wall(name, start, end, height, thickness, material=STONE):
    """A wall standing on the ground from `start` to `end` (x, z)."""
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    centre = [(start[0] + end[0]) / 2, height / 2, (start[1] + end[1]) / 2]
    return box(name, centre, [thickness, height, length], material, yaw)


def boundary(half_x, half_z, height=4, material=STONE):
    """Four walls keeping the player and the enemies inside the level."""
    return [
        wall("North Wall", (-half_x, half_z), (half_x, half_z), height, 1, material),
        wall("South Wall", (-half_x, -half_z), (half_x, -half_z), height, 1, material),
        wall("East Wall", (half_x, -half_z), (half_x, half_z), height, 1, material),
        wall("West Wall", (-half_x, -half_z), (-half_x, half_z), height, 1, material),
    ]


def torch(name, x, z, height=2.2, colour=(1.0, 0.55, 0.2), intensity=2.2, light_range=11):
    """A wooden post with a flickering flame and a warm point light at its top."""
    return obj(name, position=[x, 0, z], children=[
        obj("Post", position=[0, height / 2, 0], scale=[0.15, height, 0.15], components=[
            {"type": "MeshRenderer", "mesh": "Cube", "material": WOOD}]),
        obj("Flame", position=[0, height + 0.1, 0], components=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1,
             "startLifetime": 0.6, "startSpeed": 0.9, "startSize": 0.35, "startColor": [1.0, 0.6, 0.25, 1],
             "gravityModifier": -0.1, "rateOverTime": 30, "maxParticles": 40, "shape": "cone", "angle": 12,
             "radius": 0.06},
            {"type": "ParticleSystemRenderer", "material": FLAME}]),
        obj("Light", position=[0, height + 0.3, 0], components=[
            {"type": "Light", "lightType": "Point", "color": list(colour) + [1], "intensity": intensity,
             "range": light_range}]),
    ])


def tree(name, x, z, height=5.0):
    return obj(name, position=[x, 0, z], children=[
        obj("Trunk", position=[0, height / 2, 0], scale=[0.5, height, 0.5], components=[
            {"type": "MeshRenderer", "mesh": "Cylinder", "material": WOOD},
            {"type": "BoxCollider", "size": [1, 1, 1]}]),
        obj("Crown", position=[0, height + 0.8, 0], scale=[3, 3, 3], components=[
            {"type": "MeshRenderer", "mesh": "Sphere", "material": FOLIAGE}]),
    ])


def enemy(prefab, name, x, z, yaw, waypoints, level_path):
    """An enemy from its prefab, patrolling `waypoints` (x, z) which sit beside it."""
    points = [obj("Waypoint %d" % (i + 1), position=[px, 0, pz]) for i, (px, pz) in enumerate(waypoints)]
    holder = obj(name + " Patrol", children=points)
    patrol_paths = ["%s/Enemies/%s Patrol/Waypoint %d" % (level_path, name, i + 1) for i in range(len(points))]
    instance = {"prefab": prefab, "name": name, "position": [x, 0, z], "rotation": [0, yaw, 0],
                "components": [{"type": "AIBehaviour", "wayPoints": patrol_paths, "canPatrol": bool(points)}]}
    return [instance, holder]


def look_rotation(frm, to):
    """Euler degrees (pitch, yaw, 0) of a view at `frm` looking at `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


def camera_path(mission, points, play_time):
    """The intro path of a mission: its points (position, look target), flown in order
    over `play_time` seconds. The path's own camera starts at the first point."""
    children = []
    for i, (position, target) in enumerate(points):
        children.append(obj("Point %d" % (i + 1), position=position, rotation=look_rotation(position, target)))
    first_position, first_target = points[0]
    children.append(obj("Path Camera", position=first_position, rotation=look_rotation(first_position, first_target),
                        components=[{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1,
                                     "farClipPlane": 400, "depth": 1}]))
    holder = "/cameraPathManager/Path%d" % mission
    flight = {"type": "CameraPath", "playTime": play_time, "pathCamera": holder + "/Path Camera",
              "points": ["%s/Point %d" % (holder, i + 1) for i in range(len(points))]}
    return obj("Path%d" % mission, active=False, components=[flight], children=children)


class Level:
    """One mission's content: geometry on the navigation mesh, lights, props, enemies,
    a spawn point and an intro path."""

    def __init__(self, mission):
        self.mission = mission
        self.path = "/levelManager/Level%d" % mission
        self.geometry = []
        self.lights = []
        self.props = []
        self.enemies = []
        self.spawn = ([0, 0, 0], 0)
        self.intro = None
        self.play_time = 6

    def add_enemy(self, prefab, x, z, yaw=0, waypoints=()):
        name = "%s %d" % (prefab.capitalize(), sum(1 for e in self.enemies if "prefab" in e) + 1)
        self.enemies += enemy(prefab, name, x, z, yaw, list(waypoints), self.path)

    def level_object(self):
        return obj("Level%d" % self.mission, active=False, children=[
            obj("Geometry", components=[{"type": "NavMeshSurface", "agentRadius": 0.45, "agentHeight": 2.0,
                                         "maxClimb": 0.4, "maxSlope": 45, "cellSize": 0.25, "cellHeight": 0.1}],
                children=self.geometry),
            obj("Lights", children=self.lights),
            obj("Props", children=self.props),
            obj("Enemies", children=self.enemies),
        ])

    def spawn_object(self):
        position, yaw = self.spawn
        return obj("Spawn%d" % self.mission, position=position, rotation=[0, yaw, 0])

    def path_object(self):
        points = self.intro or [([0, 12, -20], [0, 0, 0]), ([0, 6, 0], [0, 0, 20])]
        return camera_path(self.mission, points, self.play_time)


# ---- missions 1-10 ----

def fort_gate():
    """Mission 1: the fort gate. The player comes up the road from the south; two wolves
    prowl before the gate, two more in the courtyard behind it."""
    level = Level(1)
    g = level.geometry
    g.append(ground(70, 100))
    # The outer wall with its gate gap (x -3 … 3) at z = 10, two towers beside the gap.
    g.append(wall("Gate Wall West", (-30, 10), (-3, 10), 7, 2))
    g.append(wall("Gate Wall East", (3, 10), (30, 10), 7, 2))
    g.append(box("Gate Tower West", [-5, 4.5, 10], [4, 9, 4], STONE))
    g.append(box("Gate Tower East", [5, 4.5, 10], [4, 9, 4], STONE))
    g.append(box("Gate Arch", [0, 7.5, 10], [6, 2, 2], STONE))
    # The gate's two wooden leaves, swung open into the courtyard.
    g.append(box("Gate Leaf West", [-3.3, 2.5, 12.6], [0.3, 5, 3], WOOD, 15))
    g.append(box("Gate Leaf East", [3.3, 2.5, 12.6], [0.3, 5, 3], WOOD, -15))
    # The courtyard: side and back walls, a keep at the back.
    g.append(wall("Courtyard Wall West", (-30, 10), (-30, 45), 7, 2))
    g.append(wall("Courtyard Wall East", (30, 10), (30, 45), 7, 2))
    g.append(wall("Courtyard Wall North", (-30, 45), (30, 45), 7, 2))
    g.append(box("Keep", [0, 5, 39], [16, 10, 8], STONE))
    # The approach: a palisade around the road in front of the gate.
    g.append(wall("Palisade West", (-30, -45), (-30, 10), 3, 0.6, WOOD))
    g.append(wall("Palisade East", (30, -45), (30, 10), 3, 0.6, WOOD))
    g.append(wall("Palisade South", (-30, -45), (30, -45), 3, 0.6, WOOD))
    # Cover: carts, crates and a well.
    for i, (x, z, yaw) in enumerate([(-8, -6, 20), (9, -12, -35), (-14, -24, 5), (12, 24, 40), (-15, 20, -10),
                                     (18, 32, 0), (-6, 30, 25)]):
        g.append(box("Crate %d" % (i + 1), [x, 0.6, z], [1.2, 1.2, 1.2], WOOD, yaw))
    g.append(box("Cart", [6, 0.8, -3], [2, 1.6, 3.5], WOOD, 12))
    g.append(box("Well", [0, 0.6, 26], [2.5, 1.2, 2.5], STONE))
    # Torches: the gate, the road and the courtyard.
    lights = level.lights
    for i, (x, z) in enumerate([(-3.6, 7.5), (3.6, 7.5), (-7, -18), (7, -30), (-10, 22), (10, 22), (-8, 34),
                                (8, 34)]):
        lights.append(torch("Torch %d" % (i + 1), x, z))
    level.add_enemy("wolf", -6, -4, 90, [(-12, -4), (-12, 4), (-4, 4)])
    level.add_enemy("wolf", 8, 2, 270, [(14, 2), (14, -8), (6, -8)])
    level.add_enemy("wolf", -12, 26, 180, [(-20, 26), (-20, 36), (-12, 36)])
    level.add_enemy("wolf", 14, 30, 200, [(22, 30), (22, 18), (14, 18)])
    level.spawn = ([0, 0, -38], 0)
    level.intro = [([-24, 16, -40], [0, 3, 10]), ([-10, 12, -12], [0, 3, 10]), ([0, 10, 4], [0, 2, 30]),
                   ([14, 14, 28], [0, 2, 20]), ([8, 8, -20], [0, 1, -38]), ([0, 2.2, -44], [0, 1.6, -30])]
    level.play_time = 8
    return level


def witches_path():
    """Mission 2: the path to the witches' nest, a winding road between rock walls."""
    level = Level(2)
    g = level.geometry
    g.append(ground(60, 120))
    g += boundary(30, 60, 5)
    for i in range(6):
        z = -45 + i * 18
        side = -1 if i % 2 == 0 else 1
        g.append(box("Rock Spur %d" % (i + 1), [side * 12, 2, z], [36, 4, 3], STONE))
    for i, (x, z) in enumerate([(-4, -40), (4, -22), (-4, -4), (4, 14), (-4, 32)]):
        level.lights.append(torch("Torch %d" % (i + 1), x, z, colour=(0.9, 0.5, 0.3)))
    g.append(box("Nest Altar", [0, 0.75, 50], [4, 1.5, 2], STONE))
    level.add_enemy("witch", 6, -10, 180, [(12, -10), (6, -2)])
    level.add_enemy("witch", -6, 24, 180, [(-14, 24), (-6, 30)])
    level.add_enemy("witch", 0, 46, 180)
    level.add_enemy("wolf", 10, 6, 270, [(16, 6), (10, 10)])
    level.spawn = ([0, 0, -54], 0)
    level.intro = [([0, 20, -58], [0, 0, -20]), ([10, 14, 0], [0, 0, 30]), ([0, 10, 44], [0, 1, 50]),
                   ([0, 2.2, -58], [0, 1.6, -40])]
    return level


def main_library():
    """Mission 3: the fort's main library, rows of tall shelves hiding witches."""
    level = Level(3)
    g = level.geometry
    g.append(ground(50, 60, WOOD))
    g += boundary(25, 30, 8)
    for row in range(5):
        for x in (-12, 12):
            col = 1 if x < 0 else 2
            g.append(box("Shelf %d-%d" % (row + 1, col + 1), [x, 2, -18 + row * 9], [14, 4, 1.2], WOOD))
    g.append(box("Reading Table", [0, 0.45, 0], [3, 0.9, 6], WOOD))
    for i, (x, z) in enumerate([(0, -22), (0, -8), (0, 8), (0, 22), (-22, 0), (22, 0)]):
        level.lights.append(torch("Candle Stand %d" % (i + 1), x, z, height=1.6, intensity=1.6, light_range=9))
    level.add_enemy("witch", -12, -13, 90, [(-18, -13), (-6, -13)])
    level.add_enemy("witch", 12, -4, 270, [(18, -4), (6, -4)])
    level.add_enemy("witch", -12, 14, 90, [(-18, 14), (-6, 14)])
    level.add_enemy("witch", 12, 22, 270)
    level.spawn = ([0, 0, -27], 0)
    level.intro = [([-20, 12, -28], [0, 0, 0]), ([20, 12, 28], [0, 0, 0]), ([0, 2.2, -29], [0, 1.6, -10])]
    return level


def basement():
    """Mission 4: the basement, pillars around the main hole at its centre."""
    level = Level(4)
    g = level.geometry
    g.append(ground(60, 60, STONE))
    g += boundary(30, 30, 5)
    for i in range(8):
        angle = i * math.pi / 4
        g.append(box("Pillar %d" % (i + 1), [math.sin(angle) * 14, 2.5, math.cos(angle) * 14], [1.6, 5, 1.6], STONE))
    g.append(box("Hole Rim", [0, 0.3, 0], [6, 0.6, 6], STONE))
    for i, (x, z) in enumerate([(-20, -20), (20, -20), (-20, 20), (20, 20), (0, 8)]):
        level.lights.append(torch("Torch %d" % (i + 1), x, z, colour=(0.9, 0.4, 0.2), intensity=1.8))
    level.add_enemy("witch", 8, 8, 225, [(8, -8)])
    level.add_enemy("witch", -8, 8, 135, [(-8, -8)])
    level.add_enemy("witch", 0, 20, 180, [(10, 20), (-10, 20)])
    level.add_enemy("witch", -20, 0, 90)
    level.add_enemy("witch", 20, 0, 270)
    level.spawn = ([0, 0, -26], 0)
    level.intro = [([0, 14, -28], [0, 0, 0]), ([22, 8, 0], [0, 0, 0]), ([0, 2.2, -28], [0, 1.6, -10])]
    return level


def witches_way_out():
    """Mission 5: the witches' path out of the fort, from the courtyard through a breach."""
    level = Level(5)
    g = level.geometry
    g.append(ground(70, 90))
    g += boundary(35, 45, 3, WOOD)
    g.append(wall("Fort Wall West", (-35, 0), (-4, 0), 7, 2))
    g.append(wall("Fort Wall East", (4, 0), (35, 0), 7, 2))
    g.append(box("Rubble", [2, 0.5, 2], [3, 1, 2], STONE, 30))
    for i, (x, z) in enumerate([(-4, -3), (4, -3), (-12, 20), (12, 30), (0, -30)]):
        level.lights.append(torch("Torch %d" % (i + 1), x, z))
    for i, (x, z) in enumerate([(-18, 18), (16, 12), (-10, 34), (20, 36), (-24, 30)]):
        level.props.append(tree("Tree %d" % (i + 1), x, z))
    level.add_enemy("witch", -10, -20, 0, [(-16, -20), (-10, -12)])
    level.add_enemy("witch", 8, 16, 180, [(14, 16)])
    level.add_enemy("witch", -4, 30, 180, [(4, 30)])
    level.add_enemy("witch", 18, 26, 200)
    level.spawn = ([0, 0, -40], 0)
    level.intro = [([0, 16, -44], [0, 0, 0]), ([0, 12, 10], [0, 0, 30]), ([0, 2.2, -44], [0, 1.6, -30])]
    return level


def jungle(mission, enemies, seed, dark=False):
    """Missions 6-9: a jungle clearing walled in by trees."""
    level = Level(mission)
    rng = random.Random(seed)
    g = level.geometry
    g.append(ground(80, 80))
    g += boundary(40, 40, 4, WOOD)
    # Trees keep clear of the spawn road and of every enemy's post and patrol.
    keep_clear = [(0, -34), (0, -26)] + [(x + dx, z + dz) for _, x, z in enemies for dx, dz in ((0, 0), (6, 0), (0, -6))]
    planted = 0
    while planted < 22:
        x, z = rng.uniform(-34, 34), rng.uniform(-30, 34)
        if any(math.hypot(x - cx, z - cz) < 3.5 for cx, cz in keep_clear):
            continue
        planted += 1
        g.append(tree("Tree %d" % planted, x, z, rng.uniform(4, 7)))
    placed = 0
    while placed < 6:
        x, z = rng.uniform(-28, 28), rng.uniform(-20, 30)
        if any(math.hypot(x - cx, z - cz) < 3.5 for cx, cz in keep_clear):
            continue
        placed += 1
        g.append(box("Boulder %d" % placed, [x, 0.7, z], [2, 1.4, 1.6], STONE, rng.uniform(0, 90)))
    torches = 3 if dark else 6
    for i in range(torches):
        x, z = rng.uniform(-25, 25), rng.uniform(-25, 25)
        level.lights.append(torch("Torch %d" % (i + 1), x, z, colour=(1.0, 0.45, 0.15) if dark else (1.0, 0.55, 0.2)))
    for prefab, x, z in enemies:
        level.add_enemy(prefab, x, z, 180, [(x + 6, z), (x, z - 6)])
    level.spawn = ([0, 0, -34], 0)
    level.intro = [([-30, 18, -36], [0, 0, 0]), ([30, 14, 20], [0, 0, 0]), ([0, 2.2, -38], [0, 1.6, -20])]
    return level


def empty_town():
    """Mission 10: the empty town, two rows of houses along a street."""
    level = Level(10)
    g = level.geometry
    g.append(ground(60, 100))
    g += boundary(30, 50, 3, WOOD)
    for i in range(6):
        z = -36 + i * 14
        g.append(box("House West %d" % (i + 1), [-14, 3, z], [10, 6, 9], WOOD))
        g.append(box("House East %d" % (i + 1), [14, 3, z], [10, 6, 9], STONE))
    for i in range(6):
        level.lights.append(torch("Street Lamp %d" % (i + 1), -7 if i % 2 else 7, -40 + i * 16, height=3))
    for i, (x, z) in enumerate([(-3, -20), (3, -6), (-3, 8), (3, 22), (0, 36), (-4, 44)]):
        level.add_enemy("witch", x, z, 180, [(x, z + 6)])
    level.spawn = ([0, 0, -46], 0)
    level.intro = [([0, 20, -48], [0, 0, 0]), ([0, 14, 30], [0, 0, 46]), ([0, 2.2, -48], [0, 1.6, -30])]
    return level


def placeholder(mission):
    """Missions 11-30: a small walled arena with three wolves."""
    level = Level(mission)
    level.geometry.append(ground(40, 40))
    level.geometry += boundary(20, 20, 3)
    for i, (x, z) in enumerate([(-10, -10), (10, -10), (-10, 10), (10, 10)]):
        level.lights.append(torch("Torch %d" % (i + 1), x, z))
    for x, z in [(-8, 8), (8, 8), (0, 14)]:
        level.add_enemy("wolf", x, z, 180, [(x, z - 6)])
    level.spawn = ([0, 0, -16], 0)
    level.intro = [([0, 14, -20], [0, 0, 0]), ([0, 2.2, -18], [0, 1.6, 0])]
    level.play_time = 4
    return level


def levels():
    built = [
        fort_gate(), witches_path(), main_library(), basement(), witches_way_out(),
        jungle(6, [("witch", -10, 0), ("witch", 10, 8), ("witch", 0, 20), ("witch", -16, 24)], 6),
        jungle(7, [("wizard", -8, 4), ("wizard", 10, 12), ("wizard", 0, 24)], 7),
        jungle(8, [("wizard", -10, 6), ("wolf", 8, 0), ("wolf", -4, 16), ("witch", 12, 24)], 8, dark=True),
        jungle(9, [("wizard", -12, 4), ("witch", 12, 6), ("wolf", 0, 14), ("wizard", 8, 26), ("witch", -8, 26)], 9),
        empty_town(),
    ]
    return built + [placeholder(m) for m in range(len(built) + 1, MISSIONS + 1)]


# ---- the HUD and the panels ----

def rect(anchor, position, size, pivot=None):
    """A RectTransform anchored at `anchor` (0, 0 top left … 1, 1 bottom right)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def label(name, anchor, position, size, text="", font=28, align=4, colour=(1, 1, 1, 1), active=None):
    return obj(name, active=active, components=[
        rect(anchor, position, size),
        {"type": "Text", "text": text, "fontSize": font, "alignment": align, "color": list(colour)}])


def call(method, target=CONTROLLER, component="GamePlay", arg=None):
    """A button's binding: `method` of `component` on the object at `target`."""
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def button(name, anchor, position, size, method, caption=None, colour=(0.35, 0.08, 0.06, 0.95), active=None,
           calls=None):
    """A button calling GamePlay's `method`, or the bindings `calls` in order."""
    return obj(name, active=active, components=[
        rect(anchor, position, size),
        {"type": "Image", "color": list(colour)},
        {"type": "Button", "onClick": calls or [call(method)]}],
        children=[label("Label", (0.5, 0.5), (0, 0), size, caption or name, font=26)])


def panel(name, size, children, colour=(0.04, 0.03, 0.05, 0.88), active=False):
    return obj(name, active=active, components=[rect((0.5, 0.5), (0, 0), size), {"type": "Image", "color": list(colour)}],
               children=children)


CENTRE = (0.5, 0.5)
TOP = (0.5, 0.0)


def canvas():
    hud = [
        obj("TimeText", components=[
            rect(TOP, (0, 16), (240, 56)),
            {"type": "Text", "text": "00:00", "fontSize": 40, "alignment": 4, "color": [1, 1, 1, 1]},
            {"type": "Animator", "controller": "animations/time_warning.json"}]),
        obj("KillsIcon", components=[rect((1, 0), (-190, 20), (44, 44)), {"type": "Image", "color": [0.6, 0.05, 0.05, 1]}]),
        label("killsText", (1, 0), (-24, 20), (150, 44), "0", font=36, align=3),
        obj("PlayerHealth", components=[rect((0, 0), (24, 24), (320, 28)),
                                        {"type": "Image", "color": [0.1, 0.1, 0.1, 0.8]},
                                        {"type": "HealthBar", "Target": "/Player",
                                         "playerHealthImage": "/UiCanvas/PlayerHealth/HealthImage",
                                         "ReviveBtn": "/UiCanvas/PlayerHealth/ReviveBtn"}],
            children=[
                obj("HealthImage", components=[
                    fill(), {"type": "Image", "color": [0.75, 0.08, 0.06, 1], "fillMethod": 1},
                    {"type": "AudioSource", "clip": "audio/horror_drone.json", "loop": True, "playOnAwake": False},
                    {"type": "Animator", "enabled": False, "controller": "animations/low_health.json"}]),
                button("ReviveBtn", (0, 1), (0, 12), (200, 48), "OnClickReviveButton", "Revive", active=False),
            ]),
        # The damage arrow: a mark 170 units above the screen's centre, turned about that centre.
        obj("indicatorRotate", components=[
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 5.5],
             "anchoredPosition": [0, 0], "sizeDelta": [56, 34]},
            {"type": "Image", "color": [0.85, 0.05, 0.05, 0], "raycastTarget": False}]),
        obj("mapAssets", components=[rect((1, 0), (-24, 80), (200, 200), pivot=(1, 0)),
                                     {"type": "Image", "color": [0.05, 0.06, 0.08, 0.35]},
                                     {"type": "Minimap", "target": "/Player/Main Camera", "range": 40}]),
        obj("controlsPanel", components=[fill()], children=[
            button("Pause", (1, 0), (-24, 300), (110, 56), "OnClickPause", "Pause", colour=(0.1, 0.1, 0.12, 0.8)),
            button("Guns", (1, 0), (-24, 370), (110, 56), "OnClickGunButton", "Guns", colour=(0.1, 0.1, 0.12, 0.8)),
        ]),
        panel("objectivePanel", (760, 440), [
            label("missionNo", TOP, (0, 24), (700, 60), "Mission  1", font=46, colour=(0.9, 0.15, 0.1, 1)),
            label("Objective", TOP, (0, 96), (700, 36), "Objective", font=28, colour=(0.8, 0.75, 0.7, 1)),
            label("missionStatementTyper", TOP, (0, 140), (680, 170), "", font=28),
            button("OK", (0.5, 1), (0, -28), (220, 64), "OnClickObjectivePanelOk", "OK"),
        ], active=False),
        obj("videoPanel", active=False, components=[fill()], children=[
            button("Skip", (1, 1), (-24, -24), (160, 56), "OnClickSkipVideo", "Skip", colour=(0.1, 0.1, 0.12, 0.8)),
        ]),
        panel("pausePanel", (640, 460), [
            label("Paused", TOP, (0, 20), (600, 60), "Paused", font=44),
            label("missionStatementPaused", TOP, (0, 90), (580, 150), "", font=24),
            button("Resume", (0.5, 1), (-200, -36), (180, 64), "OnClickResume"),
            button("Restart", (0.5, 1), (0, -36), (180, 64), "OnClickRestart"),
            button("Exit", (0.5, 1), (200, -36), (180, 64), "OnClickExit"),
        ]),
        panel("levelClearedPanel", (700, 440), [
            label("Title", TOP, (0, 24), (640, 64), "Mission Cleared", font=46, colour=(0.95, 0.8, 0.3, 1)),
            label("cashEarnStatement", TOP, (0, 120), (640, 60), "", font=30),
            button("Next", (0.5, 1), (-210, -36), (190, 64), "OnClickNextLevel"),
            button("Upgrade", (0.5, 1), (0, -36), (190, 64), "OnClickUpgrade"),
            button("Exit", (0.5, 1), (210, -36), (190, 64), "OnClickExit"),
        ]),
        panel("levelFailedPanel", (700, 400), [
            label("Title", TOP, (0, 24), (640, 64), "Mission Failed", font=46, colour=(0.9, 0.15, 0.1, 1)),
            button("Restart", (0.5, 1), (-210, -36), (190, 64), "OnClickRestart"),
            button("Skip", (0.5, 1), (0, -36), (190, 64), "OnClickSkip", "Skip"),
            button("Exit", (0.5, 1), (210, -36), (190, 64), "OnClickExit"),
        ]),
        panel("revivePanel", (640, 380), [
            label("Title", TOP, (0, 24), (600, 60), "Revive?", font=44),
            obj("reviveTimeAnim", active=False, children=[label("Label", CENTRE, (0, -20), (560, 60),
                                                               "Time is up! Watch a video for more time.", font=26)]),
            obj("reviveLifeAnim", active=False, children=[label("Label", CENTRE, (0, -20), (560, 60),
                                                               "You died! Watch a video to live again.", font=26)]),
            button("Revive", (0.5, 1), (-130, -36), (220, 64), "OnClickReviveButton", "Watch Video"),
            button("No Thanks", (0.5, 1), (130, -36), (220, 64), "ShowFailedPanel", "No Thanks"),
        ]),
        label("reviveStatement", (0.5, 1), (0, -120), (600, 50), "Video not available right now.", font=26,
              active=False),
        panel("ratePanel", (600, 340), [
            label("Title", TOP, (0, 24), (560, 100), "Enjoying the hunt? Rate us!", font=36),
            button("Rate", (0.5, 1), (-120, -36), (200, 64), "OnClickRate", "Rate"),
            button("Close", (0.5, 1), (120, -36), (200, 64), "OnClickRateCross", "Later"),
        ]),
        gun_panel(),
        panel("loadingPanel", (1280, 720), [
            label("Loading", CENTRE, (0, -40), (600, 60), "Loading...", font=40),
            obj("loadingBar", components=[rect(CENTRE, (0, 40), (600, 24)),
                                          {"type": "Image", "color": [0.8, 0.1, 0.08, 1], "fillMethod": 1}]),
        ], colour=(0, 0, 0, 1)),
    ]
    return obj("UiCanvas", components=[{"type": "Canvas", "referenceResolution": [1280, 720],
                                        "matchWidthOrHeight": 0.5}], children=hud)


GUNS = ["Pistol", "Rifle", "Shotgun", "Sniper", "SMG"]


GUN_PANEL = "/UiCanvas/selectGunPanel"


def gun_panel():
    """The in-mission gun panel: its first child lists the guns, then a title and Close.
    Choosing a gun equips it and closes the panel; both resume the mission."""
    node = panel("selectGunPanel", (900, 460), [
        obj("Guns", components=[fill()], children=[
            gun_entry(i, name) for i, name in enumerate(GUNS)
        ] + [
            label("Title", TOP, (0, 20), (800, 60), "Choose Your Gun", font=40),
            button("Close", (0.5, 1), (0, -30), (200, 60), None, "Close",
                   calls=[call("Close", GUN_PANEL, "GunPanel"), call("OnClickResume")]),
        ]),
    ])
    node["components"].append({"type": "GunPanel", "game": CONTROLLER})
    return node


def gun_entry(index, name):
    """A gun panel entry: children Label, Lock and Selected, in that order."""
    x = -340 + index * 170
    return obj("Gun %d" % index, components=[rect(CENTRE, (x, 0), (150, 150)),
                                            {"type": "Image", "color": [0.15, 0.15, 0.18, 1]},
                                            {"type": "Button", "onClick": [call("Choose", GUN_PANEL, "GunPanel", index),
                                                                           call("OnClickResume")]}],
               children=[
                   label("Label", CENTRE, (0, 50), (150, 40), name, font=24),
                   obj("Lock", components=[rect(CENTRE, (0, -10), (60, 60)),
                                           {"type": "Image", "color": [0.1, 0.1, 0.1, 0.85]}]),
                   obj("Selected", active=False, components=[rect((0.5, 1), (0, -8), (130, 8)),
                                                             {"type": "Image", "color": [0.95, 0.8, 0.3, 1]}]),
               ])


# ---- the scene ----

def sounds():
    def source(name, clip, loop=False, volume=1.0):
        return obj(name, components=[{"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": False,
                                      "volume": volume}])
    return obj("Sounds", children=[
        source("Click", "audio/click.json"),
        source("Music", "audio/horror_drone.json", loop=True, volume=0.6),
        source("Complete", "audio/success_sting.json"),
        source("Failed", "audio/failure_sting.json"),
        obj("Horror", components=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.8}]),
    ])


def controller():
    fields = {
        "type": "GamePlay",
        "fpsPlayer": "/Player",
        "buttonClickSoundGP": "/Sounds/Click",
        "gameplaySound": "/Sounds/Music",
        "missionCompleteSound": "/Sounds/Complete",
        "MissionFailedSound": "/Sounds/Failed",
        "inGameHorrorEffectGPAudioSource": "/Sounds/Horror",
        "inGameHorrorEffectGPClips": ["audio/scream.json", "audio/witch_cackle.json", "audio/wolf_howl.json",
                                      "audio/wizard_chant.json"],
        "UiCanvas": "/UiCanvas",
        "pausePanel": "/UiCanvas/pausePanel",
        "objectivePanel": "/UiCanvas/objectivePanel",
        "controlsPanel": "/UiCanvas/controlsPanel",
        "levelClearedPanel": "/UiCanvas/levelClearedPanel",
        "levelFailedPanel": "/UiCanvas/levelFailedPanel",
        "selectGunPanel": "/UiCanvas/selectGunPanel",
        "revivePanel": "/UiCanvas/revivePanel",
        "reviveTimeAnim": "/UiCanvas/revivePanel/reviveTimeAnim",
        "reviveLifeAnim": "/UiCanvas/revivePanel/reviveLifeAnim",
        "ratePanel": "/UiCanvas/ratePanel",
        "nextButton": "/UiCanvas/levelClearedPanel/Next",
        "mapAssets": "/UiCanvas/mapAssets",
        "videoPanel": "/UiCanvas/videoPanel",
        "TimeText": "/UiCanvas/TimeText",
        "missionNo": "/UiCanvas/objectivePanel/missionNo",
        "missionStatementTyper": "/UiCanvas/objectivePanel/missionStatementTyper",
        "missionStatementPaused": "/UiCanvas/pausePanel/missionStatementPaused",
        "cashEarnStatement": "/UiCanvas/levelClearedPanel/cashEarnStatement",
        "reviveStatement": "/UiCanvas/reviveStatement",
        "killsText": "/UiCanvas/killsText",
        "gunsName": GUNS,
        "crosshair": "/Player/Main Camera",
        "player": "/Player",
        "levelManager": "/levelManager",
        "positionManager": "/positionManager",
        "mainCamera": "/Player/Main Camera",
        "cameraPathManager": "/cameraPathManager",
        "indicatorRotate": "/UiCanvas/indicatorRotate",
        "indicatorImage": "/UiCanvas/indicatorRotate",
        "indicatorHelperRoot": "/IndicatorHelperRoot",
        "indicatorHelper": "/IndicatorHelperRoot/IndicatorHelper",
        "cameraTransform": "/Player/Main Camera",
        "loadingPanel": "/UiCanvas/loadingPanel",
        "loadingBar": "/UiCanvas/loadingPanel/loadingBar",
        "disableObjects": ["/UiCanvas/controlsPanel", "/UiCanvas/mapAssets"],
    }
    return obj("GameController", tag="GameController", components=[fields, {"type": "MissionCursor"}])


def scene():
    all_levels = levels()
    return {
        "name": "Mission",
        "objects": [
            obj("RenderSettings", components=[{
                "type": "RenderSettings", "fog": True, "fogMode": "ExponentialSquared",
                "fogColor": [0.04, 0.045, 0.065, 1], "fogDensity": 0.022,
                "ambientLight": [0.1, 0.1, 0.13, 1], "skybox": "materials/night_sky.json"}]),
            obj("Moonlight", rotation=[38, -35, 0], components=[
                {"type": "Light", "lightType": "Directional", "color": [0.55, 0.62, 0.85, 1], "intensity": 0.5}]),
            {"prefab": "player", "name": "Player", "position": list(all_levels[0].spawn[0])},
            obj("IndicatorHelperRoot", children=[obj("IndicatorHelper")]),
            sounds(),
            obj("levelManager", children=[level.level_object() for level in all_levels]),
            obj("positionManager", children=[level.spawn_object() for level in all_levels]),
            obj("cameraPathManager", active=False, children=[level.path_object() for level in all_levels]),
            canvas(),
            controller(),
        ],
    }


def main():
    with open(OUTPUT, "w", encoding="utf-8") as out:
        json.dump(scene(), out, indent=1)
        out.write("\n")
    print("wrote " + os.path.relpath(OUTPUT, ROOT))


if __name__ == "__main__":
    main()
