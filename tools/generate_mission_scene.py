#!/usr/bin/env python3
"""Writes assets/scenes/mission.json, the mission scene (build index 4), and its levels'
children files assets/scenes/mission/levelNN.json.

The scene holds the mission controller (GamePlay) with everything its fields name, the
player, the HUD and panels on one canvas, the night's default sky and fog, and every
level with its own fog and moonlight: the holders levelManager, positionManager and
cameraPathManager each have one child per mission, in mission order. A level holder's
objects are in its children file, which the game builds only when the mission switches
that level on. Missions 1-10 are built level by level below; missions 11-30 are small
arenas. Run it from anywhere:

    python3 tools/generate_mission_scene.py
    build/release/tools/bake_navmesh scenes/mission.json

and commit the scene and the level files with the navigation meshes the second line bakes into
assets/navmesh/ (a level whose geometry changed and was not baked again builds its mesh
when it loads, slowly, and logs an error that fails the tests).
"""

import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "assets", "scenes", "mission.json")
# Each level's objects, in a children file of its holder: a mission builds only the one
# level it plays, not all thirty.
LEVEL_FILE = "scenes/mission/level%02d.json"
MISSIONS = 30

STONE = "materials/stone.json"
WOOD = "materials/wood.json"
EARTH = "materials/earth.json"
FOLIAGE = "materials/foliage.json"
FLAME = "materials/torch_flame.json"
TORCH_HEAD = "materials/mat_torch_01.json"
# Metres: the usual length of a torch flame's bounds, which twinkle adds to its light.
FLAME_SIZE = 0.9
CONTROLLER = "/GameController"
MUSIC = 1  # an AudioSource's group: the music volume of the settings
# Room in a level's crowd: twice the most enemies a mission has (16). The crowd walks
# every slot it has room for each frame, so the engine's default of 256 costs for nothing.
MAX_AGENTS = 32
# Each level's navigation mesh, baked by tools/bake_navmesh from the scene this writes.
NAVMESH = "navmesh/mission_level%d.navmesh"
PLAYER_PREFAB = os.path.join(ROOT, "assets", "prefabs", "player.json")
PLAYER = "/Player"


# ---- scene objects ----

# Metres: the longest piece of floor, wall or ceiling drawn as one. The renderer lights each
# piece with the few lights nearest to it, so a long piece would miss the torches along it.
PIECE = 12

SKY = "materials/night_sky.json"
# Canvas units the HUD's top row leaves free for the banner ad strip (7% of the screen's
# height) that a run from the splash shows over every scene.
BANNER_STRIP = 56
LEAVES = "materials/leaves.json"
MOSS = "materials/moss_stone.json"
BOOKS = "materials/books.json"
DRESSED = "materials/dressed_stone.json"
CHARRED = "materials/charred_wood.json"
BANNER_CLOTH = "materials/banner.json"
SMOKE = "materials/smoke.json"
# Layers of decoration that the cheaper of the player's views leave out: the medium view
# draws no DECOR, the low view neither DECOR nor DETAIL.
DETAIL = 11  # undergrowth and vines
DECOR = 12   # vault ribs, merlons, rubble, banners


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


def box(name, centre, size, material, yaw=0.0, solid=True, mesh="Cube"):
    """A block: a unit mesh scaled to `size` metres, with a matching collider when `solid`."""
    components = [{"type": "MeshRenderer", "mesh": mesh, "material": material}]
    if solid:
        components.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return obj(name, position=centre, rotation=[0, yaw, 0] if yaw else None, scale=size, components=components)


def pieces(length):
    """How many pieces of at most PIECE metres cover `length`, and how long each is."""
    count = max(1, math.ceil(length / PIECE - 1e-6))
    return count, length / count


def ground(x0, z0, x1, z1, material=EARTH, name="Ground"):
    """The floor from (x0, z0) to (x1, z1), its top at y = 0: one collider, drawn in pieces."""
    width, depth = x1 - x0, z1 - z0
    collider = obj(name, position=[(x0 + x1) / 2, -0.25, (z0 + z1) / 2], scale=[width, 0.5, depth],
                   components=[{"type": "BoxCollider", "size": [1, 1, 1]}])
    nx, piece_x = pieces(width)
    nz, piece_z = pieces(depth)
    tiles = [box("Tile %d-%d" % (i + 1, j + 1), [x0 + (i + 0.5) * piece_x, -0.25, z0 + (j + 0.5) * piece_z],
                 [piece_x, 0.5, piece_z], material, solid=False) for i in range(nx) for j in range(nz)]
    return [collider, obj(name + " Tiles", children=tiles)]


def ceiling(x0, z0, x1, z1, height, material=STONE):
    """A roof over (x0, z0)-(x1, z1) at `height`: drawn only, so the mesh never walks on it."""
    nx, piece_x = pieces(x1 - x0)
    nz, piece_z = pieces(z1 - z0)
    return obj("Ceiling", children=[
        box("Tile %d-%d" % (i + 1, j + 1), [x0 + (i + 0.5) * piece_x, height + 0.25, z0 + (j + 0.5) * piece_z],
            [piece_x, 0.5, piece_z], material, solid=False) for i in range(nx) for j in range(nz)])


def wall(name, start, end, height, thickness, material=STONE, gaps=()):
    """A wall standing on the ground from `start` to `end` (x, z), built in pieces. Each gap
    (distance of its middle from `start`, width) is an opening through the wall."""
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    yaw = math.degrees(math.atan2(dx, dz))
    spans, at = [], 0.0
    for middle, width in sorted(gaps):
        spans.append((at, middle - width / 2))
        at = middle + width / 2
    spans.append((at, length))
    placed = []
    for a, b in spans:
        if b - a < 0.05:
            continue
        count, step = pieces(b - a)
        for k in range(count):
            along = a + (k + 0.5) * step
            placed.append(([start[0] + ux * along, height / 2, start[1] + uz * along], [thickness, height, step]))
    if len(placed) == 1:
        return [box(name, placed[0][0], placed[0][1], material, yaw)]
    return [box("%s %d" % (name, i + 1), centre, size, material, yaw) for i, (centre, size) in enumerate(placed)]


def boundary(x0, z0, x1, z1, height=4, material=STONE, thickness=1):
    """Four walls on the edges of (x0, z0)-(x1, z1) keeping the player and the enemies inside."""
    return (wall("North Wall", (x0, z1), (x1, z1), height, thickness, material)
            + wall("South Wall", (x0, z0), (x1, z0), height, thickness, material)
            + wall("East Wall", (x1, z0), (x1, z1), height, thickness, material)
            + wall("West Wall", (x0, z0), (x0, z1), height, thickness, material))


def ridge(name, points, height, thickness, material=STONE):
    """A broken line of wall through `points` (x, z): rock spurs, hedges, ruins."""
    built = []
    for i in range(len(points) - 1):
        built += wall("%s %s" % (name, chr(ord("A") + i)), points[i], points[i + 1], height, thickness, material)
    return built


def torch(name, x, z, height=2.2, colour=(1.0, 0.55, 0.2), intensity=2.6, light_range=12):
    """A wooden post with a glowing head, a flame and a warm point light at its top. The
    torch's twinkle moves the light with the flame and brightens it by the flame's size,
    about FLAME_SIZE metres, so the light is set that much dimmer than its mean."""
    return obj(name, position=[x, 0, z], components=[{"type": "twinkle"}], children=[
        obj("Post", position=[0, height / 2, 0], scale=[0.15, height, 0.15], components=[
            {"type": "MeshRenderer", "mesh": "Cube", "material": WOOD}]),
        obj("Head", position=[0, height + 0.02, 0], scale=[0.13, 0.09, 0.13], components=[
            {"type": "MeshRenderer", "mesh": "Cylinder", "material": TORCH_HEAD}]),
        obj("fx_fire", position=[0, height + 0.1, 0], components=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1,
             "startLifetime": 0.6, "startSpeed": 0.9, "startSize": 0.35, "startColor": [1.0, 0.6, 0.25, 1],
             "gravityModifier": -0.1, "rateOverTime": 30, "maxParticles": 40, "shape": "cone", "angle": 12,
             "radius": 0.06},
            {"type": "ParticleSystemRenderer", "material": FLAME}]),
        obj("Light", position=[0, height + 0.3, 0], components=[
            {"type": "Light", "lightType": "Point", "color": list(colour) + [1],
             "intensity": round(max(0.3, intensity - FLAME_SIZE), 3), "range": light_range}]),
    ])


def glow(name, x, y, z, colour, intensity, light_range):
    """A light with no visible source: a fire's glow out of a pit, moonlight through a window."""
    return obj(name, position=[x, y, z], components=[
        {"type": "Light", "lightType": "Point", "color": list(colour) + [1], "intensity": intensity,
         "range": light_range}])


def tree(name, x, z, height=5.0, jungle=False):
    """A tree: a trunk that stops the player and a crown drawn only. A jungle tree's crown
    is a wide, flat spread of leaves with a second tier, over buttress roots."""
    trunk = obj("Trunk", position=[0, height / 2, 0], scale=[0.5, height, 0.5], components=[
        {"type": "MeshRenderer", "mesh": "Cylinder", "material": WOOD},
        {"type": "BoxCollider", "size": [1, 1, 1]}])
    if not jungle:
        return obj(name, position=[x, 0, z], children=[trunk, obj("Crown", position=[0, height + 0.8, 0], scale=[3, 3, 3],
                                                                    components=[{"type": "MeshRenderer", "mesh": "Sphere",
                                                                                 "material": FOLIAGE}])])
    spread = 4 + height * 0.5
    return obj(name, position=[x, 0, z], children=[
        trunk,
        deco("Crown", [0, height + 0.6, 0], [spread, 1.8, spread], LEAVES, mesh="Sphere"),
        deco("Crown Top", [0.6, height + 1.6, -0.4], [spread * 0.6, 1.4, spread * 0.6], LEAVES, mesh="Sphere"),
        deco("Root 1", [0.28, 0.18, 0.0], [0.6, 0.4, 0.12], WOOD, yaw=0, roll=-30, layer=DETAIL),
        deco("Root 2", [-0.24, 0.18, 0.16], [0.6, 0.4, 0.12], WOOD, yaw=140, roll=-30, layer=DETAIL),
        deco("Root 3", [0.0, 0.18, -0.28], [0.6, 0.4, 0.12], WOOD, yaw=250, roll=-30, layer=DETAIL),
    ])


def deco(name, centre, size, material, yaw=0.0, pitch=0.0, roll=0.0, mesh="Cube", layer=None):
    """A piece drawn only (no collider): it never changes where anyone can walk."""
    node = obj(name, position=centre, rotation=[pitch, yaw, roll] if (yaw or pitch or roll) else None, scale=size,
               components=[{"type": "MeshRenderer", "mesh": mesh, "material": material}])
    if layer is not None:
        node["layer"] = layer
    return node


def wall_pieces(level, prefixes):
    """The box pieces of `level`'s geometry whose names start with one of `prefixes`, as
    (name, centre, size, yaw)."""
    found = []
    for node in level.geometry:
        if not node["name"].startswith(tuple(prefixes)) or "scale" not in node:
            continue
        found.append((node["name"], node["position"], node["scale"], node.get("rotation", [0, 0, 0])[1]))
    return found


def crenellate(level, prefixes, material=STONE, spacing=2.5):
    """Merlons along the top of the named walls: a fort's walls read as a fort's."""
    for name, (x, y, z), (thick, height, length), yaw in wall_pieces(level, prefixes):
        count = max(1, int(length / spacing))
        for i in range(count):
            along = -length / 2 + (i + 0.5) * length / count
            offset = rotate_yaw([0, 0, along], yaw)
            level.props.append(deco("%s Merlon %d" % (name, i + 1), [x + offset[0], y + height / 2 + 0.45, z + offset[2]],
                                    [thick * 1.05, 0.9, spacing * 0.5], material, yaw, layer=DECOR))


def bushy(level, rng, prefixes):
    """Leafy mounds along the tops and feet of the named thickets, so they read as a
    tangle of growth and not as clipped hedges."""
    for name, (x, y, z), (thick, height, length), yaw in wall_pieces(level, prefixes):
        for i in range(max(1, int(length / 3))):
            along = rng.uniform(-length / 2, length / 2)
            offset = rotate_yaw([rng.uniform(-thick / 3, thick / 3), 0, along], yaw)
            size = rng.uniform(2.0, 3.4)
            level.props.append(deco("%s Bush %d" % (name, i + 1), [x + offset[0], y + height / 2 + rng.uniform(-0.2, 0.5),
                                                                    z + offset[2]],
                                    [size, rng.uniform(1.2, 2.2), size], LEAVES, rng.uniform(0, 180), mesh="Sphere"))
            foot = rotate_yaw([thick / 2 + 0.3, 0, rng.uniform(-length / 2, length / 2)], yaw)
            side = rng.choice((-1, 1))
            level.props.append(deco("%s Fern %d" % (name, i + 1), [x + side * foot[0], 0.25, z + side * foot[2]],
                                    [1.6, 0.6, 1.6], FOLIAGE, rng.uniform(0, 180), mesh="Sphere", layer=DETAIL))


def rib(name, start, end, material=DRESSED):
    """A straight stone rib from `start` to `end` (x, y, z), drawn only."""
    d = [end[k] - start[k] for k in range(3)]
    horizontal = math.hypot(d[0], d[2])
    length = math.sqrt(horizontal * horizontal + d[1] * d[1])
    middle = [(start[k] + end[k]) / 2 for k in range(3)]
    return deco(name, middle, [0.45, 0.5, length], material, yaw=math.degrees(math.atan2(d[0], d[2])),
                pitch=-math.degrees(math.atan2(d[1], horizontal)), layer=DECOR)


def vault(level, name, x0, z0, x1, z1, bay, spring, crown, skip=lambda bx0, bz0, bx1, bz1: False):
    """Groin vaults over (x0, z0)-(x1, z1) in square bays: two crossing ribs per bay, each
    rising from its corners at `spring` to a boss under the ceiling at `crown`. Bays that
    `skip` names (a wall runs through them) are left flat."""
    columns, rows = int(round((x1 - x0) / bay)), int(round((z1 - z0) / bay))
    for i in range(columns):
        for j in range(rows):
            bx0, bz0 = x0 + i * bay, z0 + j * bay
            bx1, bz1 = bx0 + bay, bz0 + bay
            if skip(bx0, bz0, bx1, bz1):
                continue
            centre = [(bx0 + bx1) / 2, crown, (bz0 + bz1) / 2]
            label = "%s Bay %d-%d" % (name, i + 1, j + 1)
            for k, (cx, cz) in enumerate([(bx0, bz0), (bx1, bz1), (bx1, bz0), (bx0, bz1)]):
                level.props.append(rib("%s Rib %d" % (label, k + 1), [cx, spring, cz], centre))
            level.props.append(deco(label + " Boss", centre, [0.6, 0.4, 0.6], DRESSED, mesh="Sphere", layer=DECOR))


def ruin_houses(level, rng, share):
    """Burnt-out houses: of the roofs, `share` are gone, leaving charred rafters, broken
    wall tops, rubble at the walls' feet and here and there a fire still smouldering."""
    kept = []
    ruined = 0
    for node in level.geometry:
        if not node["name"].endswith(" Roof") or rng.random() >= share:
            kept.append(node)
            continue
        ruined += 1
        house = node["name"][:-len(" Roof")]
        body = next(n for n in level.geometry if n["name"] == house)
        (x, y, z), (w, h, d) = body["position"], body["scale"]
        along_x = w >= d
        for k in range(3):
            t = (k + 1) / 4.0
            at = [x - w / 2 + w * t, h + 0.4, z] if along_x else [x, h + 0.4, z - d / 2 + d * t]
            level.props.append(deco("%s Rafter %d" % (house, k + 1), at, [0.2, 0.2, d + 0.4] if along_x else [w + 0.4, 0.2, 0.2],
                                    CHARRED, roll=rng.uniform(-18, 18), layer=DECOR))
        for k in range(4):
            px = x + rng.uniform(-w / 2, w / 2)
            pz = z + rng.uniform(-d / 2, d / 2)
            level.props.append(deco("%s Broken Top %d" % (house, k + 1), [px, h + 0.4, pz],
                                    [rng.uniform(1, 2.5), rng.uniform(0.4, 1.2), rng.uniform(1, 2.5)], body["components"][0]["material"],
                                    rng.uniform(0, 90), layer=DECOR))
        side = rng.choice((-1, 1))
        foot = [x + side * (w / 2 + 0.5), 0.2, z] if not along_x else [x, 0.2, z + side * (d / 2 + 0.5)]
        level.props.append(deco("%s Rubble" % house, foot, [1.6, 0.45, 1.4], STONE, rng.uniform(0, 90), layer=DECOR))
        if ruined % 3 == 1:
            level.lights.append(glow("%s Embers" % house, x, h + 0.8, z, (1.0, 0.35, 0.1), 1.4, 9))
            level.props.append(obj("%s Smoke" % house, position=[x, h + 0.5, z], components=[
                {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 2, "startLifetime": 5,
                 "startSpeed": 1.2, "startSize": 2.5, "startColor": [0.12, 0.1, 0.1, 0.45], "gravityModifier": -0.02,
                 "rateOverTime": 3, "maxParticles": 18, "shape": "cone", "angle": 15, "radius": 1.5},
                {"type": "ParticleSystemRenderer", "material": SMOKE}]))
    level.geometry[:] = kept


def overgrow(level, rng, x0, z0, x1, z1, canopies, ferns, vines):
    """The jungle's roof and floor over (x0, z0)-(x1, z1), drawn only: spreads of canopy
    high overhead, vines hanging from it, ferns and saplings in the undergrowth."""
    for i in range(canopies):
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        w = rng.uniform(7, 12)
        level.props.append(deco("Canopy %d" % (i + 1), [x, rng.uniform(8.5, 11), z], [w, rng.uniform(1.4, 2.4), w * rng.uniform(0.7, 1.2)],
                                LEAVES, rng.uniform(0, 180), mesh="Sphere"))
    for i in range(vines):
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        length = rng.uniform(3, 6)
        level.props.append(deco("Vine %d" % (i + 1), [x, 9.5 - length / 2, z], [0.06, length, 0.06], LEAVES,
                                mesh="Cylinder", layer=DETAIL))
    for i in range(ferns):
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        size = rng.uniform(0.9, 1.8)
        level.props.append(deco("Fern %d" % (i + 1), [x, size * 0.15, z], [size, size * 0.45, size], FOLIAGE,
                                rng.uniform(0, 180), mesh="Sphere", layer=DETAIL))
        if i % 3 == 0:
            level.props.append(deco("Sapling %d" % (i + 1), [x + 0.4, 0.7, z], [0.05, 1.4, 0.05], WOOD, mesh="Cylinder",
                                    layer=DETAIL))


def house(name, x, z, width, depth, height, material):
    """A shut house: a solid block under a pitched roof (drawn only) whose ridge runs along
    the longer side."""
    rise = min(width, depth) * 0.3
    along_x = width >= depth
    gable = obj("Gable", rotation=[45, 0, 0] if along_x else [0, 0, 45],
                scale=[1, 0.707, 0.707] if along_x else [0.707, 0.707, 1],
                components=[{"type": "MeshRenderer", "mesh": "Cube", "material": WOOD}])
    return [box(name, [x, height / 2, z], [width, height, depth], material),
            obj(name + " Roof", position=[x, height, z], scale=[width + 0.6, 2 * rise, depth + 0.6], children=[gable])]


def keen_sense(radius):
    """A second sense volume on an enemy, wider than its prefab's own: it notices the
    player from `radius` metres."""
    node = obj("Keen Sense", position=[0, 1.0, 0], components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": radius},
        {"type": "AISense"},
        {"type": "PhysicsSettings", "layer": 9, "collidesWith": [0]}])
    node["layer"] = 9
    return node


def enemy(prefab, name, x, z, yaw, waypoints, level_path, tuning, sense=None):
    """An enemy from its prefab, patrolling `waypoints` (x, z); `tuning` overrides fields of
    its AIBehaviour; `sense` (metres) gives it a keen sense besides its own."""
    points = [obj("Waypoint %d" % (i + 1), position=[px, 0, pz]) for i, (px, pz) in enumerate(waypoints)]
    holder = obj(name + " Patrol", children=points)
    patrol_paths = ["%s/Enemies/%s Patrol/Waypoint %d" % (level_path, name, i + 1) for i in range(len(points))]
    behaviour = {"type": "AIBehaviour", "wayPoints": patrol_paths, "canPatrol": bool(points)}
    behaviour.update(tuning)
    instance = {"prefab": prefab, "name": name, "position": [x, 0, z], "rotation": [0, yaw, 0],
                "components": [behaviour]}
    if sense:
        instance["children"] = [keen_sense(sense)]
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


class Atmosphere:
    """A level's night: fog, the ambient light and the moon. The level's own RenderSettings
    applies it when the level is switched on."""

    def __init__(self, fog_colour=(0.04, 0.045, 0.065), fog_density=0.022, ambient=(0.13, 0.13, 0.16),
                 moon_colour=(0.55, 0.62, 0.85), moon_intensity=0.5):
        self.fog_colour = fog_colour
        self.fog_density = fog_density
        self.ambient = ambient
        self.moon_colour = moon_colour
        self.moon_intensity = moon_intensity

    def sky(self):
        """The level's cube-map sky: its horizon the fog's colour, so the fogged distance
        meets the sky, a darker zenith and the level's moon."""
        horizon = [round(c * 1.4, 3) for c in self.fog_colour]
        return {"recipe": "sky", "size": 256, "seed": 2,
                "top": [round(c * 0.3, 3) for c in self.fog_colour], "horizon": horizon,
                "bottom": [round(c * 0.6, 3) for c in self.fog_colour],
                "stars": 0.002, "starColor": [0.85, 0.85, 0.9],
                "moon": [0.4, 0.5, 0.8], "moonColor": [round(0.4 + 0.6 * c, 3) for c in self.moon_colour],
                "moonSize": 4}

    def objects(self):
        return [
            obj("Atmosphere", components=[{
                "type": "RenderSettings", "fog": True, "fogMode": "ExponentialSquared",
                "fogColor": list(self.fog_colour) + [1], "fogDensity": self.fog_density,
                "ambientLight": list(self.ambient) + [1]},
                {"type": "SkyboxReplacer", "skyCube": self.sky()}]),
            obj("Moonlight", rotation=[38, -35, 0], components=[
                {"type": "Light", "lightType": "Directional", "color": list(self.moon_colour) + [1],
                 "intensity": self.moon_intensity}]),
        ]


class Level:
    """One mission's content: geometry on the navigation mesh, lights, props, enemies,
    its night, a spawn point and an intro path."""

    def __init__(self, mission, atmosphere=None):
        self.mission = mission
        self.path = "/levelManager/Level%d" % mission
        self.geometry = []
        self.lights = []
        self.props = []
        self.enemies = []
        self.atmosphere = atmosphere or Atmosphere()
        self.spawn = ([0, 0, 0], 0)
        self.intro = None
        self.play_time = 6

    def add_enemy(self, prefab, x, z, yaw=0, waypoints=(), sense=None, **tuning):
        name = "%s %d" % (prefab.capitalize(), sum(1 for e in self.enemies if "prefab" in e) + 1)
        self.enemies += enemy(prefab, name, x, z, yaw, list(waypoints), self.path, tuning, sense)

    def add_torches(self, points, **style):
        for x, z in points:
            self.lights.append(torch("Torch %d" % (len(self.lights) + 1), x, z, **style))

    def level_object(self):
        """The level's holder in the scene: its objects live in its children file."""
        return {"name": "Level%d" % self.mission, "active": False, "childrenFile": LEVEL_FILE % self.mission}

    def level_children(self):
        return {"children": [
            obj("Geometry", components=[{"type": "NavMeshSurface", "agentRadius": 0.45, "agentHeight": 2.0,
                                         "maxClimb": 0.4, "maxSlope": 45, "cellSize": 0.25, "cellHeight": 0.1,
                                         "maxAgents": MAX_AGENTS, "bakedFile": NAVMESH % self.mission}],
                children=self.geometry),
            obj("Lights", children=self.lights),
            obj("Props", children=self.props),
            obj("Enemies", children=self.enemies),
        ] + self.atmosphere.objects()}

    def spawn_object(self):
        position, yaw = self.spawn
        return obj("Spawn%d" % self.mission, position=position, rotation=[0, yaw, 0])

    def path_object(self):
        points = self.intro or [([0, 12, -20], [0, 0, 0]), ([0, 6, 0], [0, 0, 20])]
        return camera_path(self.mission, points, self.play_time)


# ---- the placement check ----

class PlacementError(Exception):
    """An enemy, a patrol waypoint, a spawn point or a light put where it cannot be."""


AGENT_RADIUS = 0.45  # metres: what stands on a point keeps this clear of every solid
CLIMB = 0.4          # metres: a solid lower than this is stepped over
HEADROOM = 2.0       # metres: a solid starting higher than this is walked under
GRID = 0.5           # metres: the cell of the reachability grid
TORCH_RADIUS = 0.15  # metres: a torch's post keeps this clear of every solid


class SolidBox:
    """A BoxCollider in world space, turned about the vertical only."""

    def __init__(self, name, centre, half, yaw):
        self.name = name
        self.centre = centre
        self.half = half
        self.yaw = yaw
        self.bottom = centre[1] - half[1]
        self.top = centre[1] + half[1]

    def local(self, x, z):
        """The point (x, z) along the box's own horizontal axes, from its centre."""
        dx, dz = x - self.centre[0], z - self.centre[2]
        c, s = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        return dx * c - dz * s, dx * s + dz * c

    def covers(self, x, z, margin=0.0):
        lx, lz = self.local(x, z)
        return abs(lx) < self.half[0] + margin and abs(lz) < self.half[2] + margin

    def blocks(self, y):
        return self.top > y + CLIMB and self.bottom < y + HEADROOM

    def supports(self, y):
        return abs(self.top - y) <= 0.05

    def extent(self, margin):
        """The horizontal bounds (x0, z0, x1, z1) of the box grown by `margin`."""
        c, s = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        hx, hz = self.half[0] + margin, self.half[2] + margin
        rx, rz = abs(hx * c) + abs(hz * s), abs(hx * s) + abs(hz * c)
        return self.centre[0] - rx, self.centre[2] - rz, self.centre[0] + rx, self.centre[2] + rz


def rotate_yaw(v, yaw):
    """`v` turned by `yaw` degrees about the vertical, as a transform's rotation turns it."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return [v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c]


def has_collider(node):
    """Whether `node` or any object under it carries a BoxCollider."""
    return any(c["type"] == "BoxCollider" for c in node.get("components", [])) or any(
        has_collider(child) for child in node.get("children", []))


def solid_boxes(nodes, where, origin=(0.0, 0.0, 0.0), yaw=0.0, scale=(1.0, 1.0, 1.0)):
    """Every BoxCollider under `nodes`, placed in the world through its parents' transforms."""
    found = []
    for node in nodes:
        pitch, node_yaw, roll = node.get("rotation", [0, 0, 0])
        local = node.get("position", [0, 0, 0])
        node_scale = node.get("scale", [1, 1, 1])
        offset = rotate_yaw([local[i] * scale[i] for i in range(3)], yaw)
        position = [origin[i] + offset[i] for i in range(3)]
        turned = yaw + node_yaw
        sized = [scale[i] * node_scale[i] for i in range(3)]
        name = "%s/%s" % (where, node["name"])
        for component in node.get("components", []):
            if component["type"] != "BoxCollider" or component.get("isTrigger"):
                continue
            if pitch or roll:
                raise PlacementError("%s: the check handles colliders turned about the vertical only" % name)
            size = component.get("size", [1, 1, 1])
            centre = component.get("center", [0, 0, 0])
            offset = rotate_yaw([centre[i] * sized[i] for i in range(3)], turned)
            found.append(SolidBox(node["name"], [position[i] + offset[i] for i in range(3)],
                                  [abs(sized[i] * size[i]) / 2 for i in range(3)], turned))
        if node.get("children"):
            if (pitch or roll or node_yaw) and len(set(sized)) > 1 and any(map(has_collider, node["children"])):
                raise PlacementError("%s: the check handles no turned, unevenly scaled parent of colliders" % name)
            found += solid_boxes(node["children"], name, position, turned, sized)
    return found


def reachability(boxes, start, label):
    """A test of whether a walker setting out from `start` comes to a point (x, z): a flood
    fill of a ground-level grid whose cells are floor kept an agent's radius off every solid."""
    floors = [b for b in boxes if b.supports(0.0)]
    solids = [b for b in boxes if b.blocks(0.0)]
    x0 = min(b.extent(0)[0] for b in floors)
    z0 = min(b.extent(0)[1] for b in floors)
    x1 = max(b.extent(0)[2] for b in floors)
    z1 = max(b.extent(0)[3] for b in floors)
    columns, rows = int((x1 - x0) / GRID) + 1, int((z1 - z0) / GRID) + 1
    walkable = [[False] * rows for _ in range(columns)]

    def cells_of(b, margin):
        bx0, bz0, bx1, bz1 = b.extent(margin)
        for i in range(max(0, int((bx0 - x0) / GRID)), min(columns, int((bx1 - x0) / GRID) + 1)):
            for j in range(max(0, int((bz0 - z0) / GRID)), min(rows, int((bz1 - z0) / GRID) + 1)):
                if b.covers(x0 + (i + 0.5) * GRID, z0 + (j + 0.5) * GRID, margin):
                    yield i, j

    for b in floors:
        for i, j in cells_of(b, 0):
            walkable[i][j] = True
    for b in solids:
        for i, j in cells_of(b, AGENT_RADIUS):
            walkable[i][j] = False

    def cell(x, z):
        return int((x - x0) / GRID), int((z - z0) / GRID)

    reached = set()
    first = cell(start[0], start[2])
    if not (0 <= first[0] < columns and 0 <= first[1] < rows and walkable[first[0]][first[1]]):
        raise PlacementError("%s: the spawn point (%.1f, %.1f) stands on no walkable cell"
                             % (label, start[0], start[2]))
    frontier = [first]
    reached.add(first)
    while frontier:
        i, j = frontier.pop()
        for ni, nj in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if 0 <= ni < columns and 0 <= nj < rows and walkable[ni][nj] and (ni, nj) not in reached:
                reached.add((ni, nj))
                frontier.append((ni, nj))

    def reaches(x, z):
        i, j = cell(x, z)
        return any((i + di, j + dj) in reached for di in (-1, 0, 1) for dj in (-1, 0, 1))
    return reaches


EYE_HEIGHT = 1.6   # metres: the player's eyes above its feet
VIEW_CLEAR = 6.0   # metres a view must see before it meets a solid
VIEW_STEP = 0.1    # metres between the points the view check tests


def view_blocker(boxes, eye, direction, reach=VIEW_CLEAR):
    """The solid that the view from `eye` along `direction` meets within `reach` metres,
    with its distance, or None when the view is clear that far."""
    length = math.sqrt(sum(c * c for c in direction))
    if length == 0:
        return None
    unit = [c / length for c in direction]
    steps = int(reach / VIEW_STEP)
    for i in range(1, steps + 1):
        d = i * VIEW_STEP
        x, y, z = (eye[k] + unit[k] * d for k in range(3))
        for b in boxes:
            if b.bottom < y < b.top and b.covers(x, z):
                return b, d
    return None


def check_views(level, boxes, label):
    """Fails when the player's first view from the spawn point, or the intro's last view,
    meets a solid within VIEW_CLEAR metres: a mission opens on open space, not a wall."""
    (sx, sy, sz), yaw = level.spawn
    views = [("the view from the spawn point", [sx, sy + EYE_HEIGHT, sz], rotate_yaw([0, 0, 1], yaw))]
    if level.intro:
        position, target = level.intro[-1]
        views.append(("the intro's last view", position, [target[k] - position[k] for k in range(3)]))
    for what, eye, direction in views:
        blocked = view_blocker(boxes, eye, direction)
        if blocked:
            solid, distance = blocked
            raise PlacementError("%s: %s meets \"%s\" %.1f m away (%.0f m must be clear)"
                                 % (label, what, solid.name, distance, VIEW_CLEAR))


def check_placement(level):
    """Fails loudly when an enemy, a patrol waypoint, the spawn point or a torch of `level`
    stands inside a solid of its geometry (walls turned about the vertical included, with
    an agent's radius to spare) or off the ground, or when a walk from the spawn never
    comes to an enemy or a waypoint."""
    label = "mission %d (%s)" % (level.mission, level.path)
    boxes = solid_boxes(level.geometry, level.path + "/Geometry")
    # (what, position, metres kept clear of solids, walked to from the spawn)
    points = [("the spawn point", level.spawn[0], AGENT_RADIUS, False)]
    patrols = {node["name"]: node for node in level.enemies if "prefab" not in node}
    for node in level.enemies:
        if "prefab" not in node:
            continue
        points.append(("enemy \"%s\"" % node["name"], node["position"], AGENT_RADIUS, True))
        for point in patrols[node["name"] + " Patrol"].get("children", []):
            points.append(("waypoint \"%s\" of \"%s\"" % (point["name"], node["name"]), point["position"],
                           AGENT_RADIUS, True))
    for light in level.lights:
        if light["position"][1] == 0:
            points.append(("torch \"%s\"" % light["name"], light["position"], TORCH_RADIUS, False))
    for what, (x, y, z), margin, _ in points:
        for b in boxes:
            if b.blocks(y) and b.covers(x, z, margin):
                raise PlacementError("%s: %s at (%.1f, %.1f) lies inside \"%s\"" % (label, what, x, z, b.name))
        if not any(b.supports(y) and b.covers(x, z) for b in boxes):
            raise PlacementError("%s: %s at (%.1f, %.1f) stands off the ground" % (label, what, x, z))
    check_views(level, boxes, label)
    reaches = reachability(boxes, level.spawn[0], label)
    for what, (x, y, z), _, walked in points:
        if walked and not reaches(x, z):
            raise PlacementError("%s: %s at (%.1f, %.1f) cannot be reached from the spawn point" % (label, what, x, z))

# ---- missions 1-10 ----

# AIBehaviour overrides, by mission. Witches of missions 2-5 open fire from 12 m, not 9.
WITCH = {"chaseStopDistanse": 12.0}
# Witches of the jungle and beyond: four hits each instead of three, and they open fire as
# soon as they notice the player (14 m).
HARD_WITCH = {"chaseStopDistanse": 13.5, "takeDamage": 25}
# The fort's wolves take four hits, not two, run faster and notice the player from 18 m:
# with the pistol they reach the player and bite before they fall.
FORT_WOLF = {"takeDamage": 25, "chaseSpeed": 8.0, "sense": 18}
# Witches in the open fields of missions 2 and 5: four hits, and they notice the player
# from 18 m and cast from 16 m.
FIELD_WITCH = {"chaseStopDistanse": 16.0, "takeDamage": 25, "sense": 18}
# The canyon's witches of mission 2: four hits; they notice the player from 22 m, round
# the spurs, and cast from 19 m.
CANYON_WITCH = dict(FIELD_WITCH, sense=22, chaseStopDistanse=19.0)
# The basement's witches: five hits in its close vaults.
VAULT_WITCH = dict(WITCH, takeDamage=20)
# Wizards open fire as soon as they notice the player (18 m), not at 14 m.
HARD_WIZARD = {"chaseStopDistanse": 17.0}
# Wolves of the dark and of the devils' jungle: faster, three hits each.
HARD_WOLF = {"chaseSpeed": 7.5, "takeDamage": 34}
# In the dark every kind hunts by ear: it notices the player from farther off and, witch or
# wizard, opens fire from there; each takes more hits than elsewhere (a wolf five, a witch
# seven, a wizard eight).
DARK_WOLF = dict(HARD_WOLF, sense=18, takeDamage=20)
DARK_WITCH = dict(HARD_WITCH, sense=18, chaseStopDistanse=16.0, takeDamage=16)
DARK_WIZARD = dict(HARD_WIZARD, sense=24, chaseStopDistanse=20.0, takeDamage=12.5)


def fort_gate():
    """Mission 1: the fort gate. The road comes up from the south, winding between fences
    where wolves prowl in pairs; more wait before the gate, in the courtyard and behind
    the keep."""
    level = Level(1, Atmosphere(fog_density=0.02, ambient=(0.14, 0.14, 0.17)))
    g = level.geometry
    g += ground(-36, -102, 36, 62)
    # The approach: a palisade around the road, fences across it leaving a gap at one side.
    g += wall("Palisade West", (-35, -101), (-35, 10), 3, 0.6, WOOD)
    g += wall("Palisade East", (35, -101), (35, 10), 3, 0.6, WOOD)
    g += wall("Palisade South", (-35, -101), (35, -101), 3, 0.6, WOOD)
    g += wall("Fence 1", (-19, -82), (35, -82), 3, 0.5, WOOD)
    g += wall("Fence 2", (-35, -64), (19, -64), 3, 0.5, WOOD)
    g += wall("Fence 3", (-19, -46), (35, -46), 3, 0.5, WOOD)
    g += wall("Fence 4", (-35, -28), (19, -28), 3, 0.5, WOOD)
    g += wall("Fence 5", (-19, -12), (35, -12), 3, 0.5, WOOD)
    # The outer wall with its gate gap (x -3 … 3) at z = 10, two towers beside the gap.
    g += wall("Gate Wall", (-36, 10), (36, 10), 7, 2, gaps=[(36, 6)])
    g.append(box("Gate Tower West", [-5, 4.5, 10], [4, 9, 4], STONE))
    g.append(box("Gate Tower East", [5, 4.5, 10], [4, 9, 4], STONE))
    g.append(box("Gate Arch", [0, 7.5, 10], [6, 2, 2], STONE))
    # The gate's two wooden leaves, swung open into the courtyard.
    g.append(box("Gate Leaf West", [-3.6, 2.5, 12.4], [0.3, 5, 2.6], WOOD, 20))
    g.append(box("Gate Leaf East", [3.6, 2.5, 12.4], [0.3, 5, 2.6], WOOD, -20))
    # The courtyard: side and back walls, the keep, a stable and the barracks.
    g += wall("Courtyard Wall West", (-35, 10), (-35, 61), 7, 2)
    g += wall("Courtyard Wall East", (35, 10), (35, 61), 7, 2)
    g += wall("Courtyard Wall North", (-36, 61), (36, 61), 7, 2)
    g.append(box("Keep", [0, 6, 44], [20, 12, 10], STONE))
    g.append(box("Stable", [-27, 2, 30], [9, 4, 14], WOOD))
    g.append(box("Barracks", [27, 2.5, 24], [9, 5, 12], STONE))
    g.append(box("Well", [0, 0.6, 27], [2.5, 1.2, 2.5], STONE))
    # Cover: carts, crates and hay along the road and in the courtyard.
    for i, (x, z, yaw) in enumerate([(-8, -92, 20), (9, -56, -35), (-20, -52, 5), (26, -38, 40), (-12, -36, -10),
                                     (4, -20, 25), (-26, -4, 10), (14, -2, -20), (-14, 20, 15), (18, 36, 0),
                                     (-18, 52, 30), (22, 54, -15), (-28, -88, 0), (22, -74, 30)]):
        g.append(box("Crate %d" % (i + 1), [x, 0.6, z], [1.2, 1.2, 1.2], WOOD, yaw))
    g.append(box("Cart 1", [-24, 0.8, -20], [2, 1.6, 3.5], WOOD, 12))
    g.append(box("Cart 2", [20, 0.8, -58], [2, 1.6, 3.5], WOOD, -70))
    g.append(box("Cart 3", [-6, 0.8, -76], [2, 1.6, 3.5], WOOD, 80))
    g.append(box("Hay Stack", [12, 0.9, 18], [3, 1.8, 2], WOOD, 30))
    crenellate(level, ("Gate Wall", "Courtyard Wall"))
    crenellate(level, ("Gate Tower",), spacing=1.4)
    for side in (-1, 1):
        level.props.append(deco("Banner %s" % ("West" if side < 0 else "East"), [side * 5, 5.5, 7.9], [1.6, 4, 0.05],
                                BANNER_CLOTH, layer=DECOR))
    level.add_torches([(-26, -84), (26, -66), (-26, -48), (26, -30), (-26, -14), (-3.8, 7.6), (3.8, 7.6), (12, -98),
                       (-12, 22), (12, 28), (-10, 51), (10, 51), (24, 40), (-28, 44)])
    # Wolves, two or three to a stretch of road; they notice the player within ten metres.
    level.add_enemy("wolf", -26, -72, 90, [(-30, -68), (-12, -76)], **FORT_WOLF)
    level.add_enemy("wolf", 8, -72, 270, [(22, -70), (-2, -74)], **FORT_WOLF)
    level.add_enemy("wolf", 24, -56, 270, [(28, -52), (8, -58)], **FORT_WOLF)
    level.add_enemy("wolf", -6, -54, 90, [(-22, -56), (-6, -50)], **FORT_WOLF)
    level.add_enemy("wolf", -24, -38, 90, [(-28, -32), (-8, -40)], **FORT_WOLF)
    level.add_enemy("wolf", 10, -36, 270, [(22, -34), (4, -40)], **FORT_WOLF)
    level.add_enemy("wolf", 24, -20, 270, [(28, -16), (8, -22)], **FORT_WOLF)
    level.add_enemy("wolf", -12, 0, 90, [(-20, 4), (-4, -4)], **FORT_WOLF)
    level.add_enemy("wolf", 14, 2, 270, [(22, -4), (8, 4)], **FORT_WOLF)
    level.add_enemy("wolf", -16, 28, 180, [(-18, 16), (-8, 32)], **FORT_WOLF)
    level.add_enemy("wolf", 16, 32, 180, [(14, 20), (12, 36)], **FORT_WOLF)
    level.add_enemy("wolf", -10, 55, 90, [(10, 55), (-26, 56)], **FORT_WOLF)
    level.add_enemy("wolf", 16, 56, 270, [(-14, 56), (28, 54)], **FORT_WOLF)
    level.spawn = ([8, 0, -96], 0)
    level.intro = [([-30, 16, -100], [0, 3, -60]), ([-20, 14, -50], [0, 3, 10]), ([0, 14, -4], [0, 3, 30]),
                   ([16, 18, 30], [0, 2, 55]), ([14, 10, -70], [8, 1, -96]), ([8, 2.2, -99.5], [8, 1.6, -88])]
    level.play_time = 8
    return level


def spur(name, z, from_west):
    """A broken rock ridge across the canyon at `z`, leaving a gap at the far side."""
    if from_west:
        return ridge(name, [(-31, z - 2), (-10, z), (12, z - 1)], 5, 3)
    return ridge(name, [(31, z), (10, z + 2), (-12, z + 1)], 5, 3)


def witches_path():
    """Mission 2: the path to the witches' nest, a canyon road winding between rock spurs;
    witches and a wolf guard the way, three witches keep the nest."""
    level = Level(2, Atmosphere(fog_colour=(0.05, 0.05, 0.06), fog_density=0.022, ambient=(0.14, 0.13, 0.16)))
    g = level.geometry
    g += ground(-32, -76, 32, 76)
    g += boundary(-31, -75, 31, 75, 6)
    for i, z in enumerate((-52, -30, -8, 14, 36)):
        g += spur("Rock Spur %d" % (i + 1), z, i % 2 == 0)
    for i, (x, z, yaw) in enumerate([(-18, -66, 20), (26, -46, 50), (-26, -26, 10), (26, -4, 70), (-24, 30, 35)]):
        g.append(box("Boulder %d" % (i + 1), [x, 0.8, z], [2.4, 1.6, 2], STONE, yaw))
    # The nest: standing stones around an altar.
    g.append(box("Nest Altar", [0, 0.75, 60], [4, 1.5, 2], STONE))
    for i in range(6):
        angle = math.radians(30 + i * 60)
        g.append(box("Standing Stone %d" % (i + 1), [math.sin(angle) * 9, 1.6, 60 + math.cos(angle) * 9],
                     [1.2, 3.2, 0.8], STONE, math.degrees(angle)))
    level.add_torches([(-6, -68), (20, -50), (-20, -28), (20, -6), (-20, 16), (20, 38), (-3, 50), (3, 50)],
                      colour=(0.9, 0.5, 0.3))
    level.lights.append(glow("Nest Glow", 0, 2.5, 60, (0.4, 1.0, 0.35), 2.0, 12))
    level.add_enemy("witch", 20, -42, 180, [(24, -36), (6, -44)], **CANYON_WITCH)
    level.add_enemy("witch", -20, -20, 90, [(-24, -14), (-4, -22)], **CANYON_WITCH)
    level.add_enemy("wolf", 18, 2, 270, [(24, 8), (4, 0)])
    level.add_enemy("witch", -18, 24, 180, [(-24, 22), (-6, 26)], **CANYON_WITCH)
    level.add_enemy("witch", 22, 44, 180, [(26, 50)], **CANYON_WITCH)
    level.add_enemy("witch", -4, 54, 180, [(-6, 66)], **CANYON_WITCH)
    level.add_enemy("witch", 5, 55, 180, [(6, 66)], **CANYON_WITCH)
    level.add_enemy("witch", 0, 67, 180, **CANYON_WITCH)
    level.spawn = ([0, 0, -70], 0)
    level.intro = [([0, 22, -74], [0, 0, -30]), ([16, 16, -20], [0, 0, 10]), ([-10, 16, 20], [0, 0, 50]),
                   ([0, 12, 46], [0, 1, 60]), ([0, 2.2, -73], [0, 1.6, -54])]
    return level


def main_library():
    """Mission 3: the fort's main library: three halls, one door from each to the next. The
    first hall's stacks run wall to wall with one end open, the second's stand in rows
    across it, the third is the reading hall with the archive in its corner; witches hide in
    the aisles and gather over the reading tables."""
    level = Level(3, Atmosphere(fog_colour=(0.05, 0.04, 0.04), fog_density=0.028, ambient=(0.15, 0.125, 0.11),
                                moon_intensity=0.15))
    g = level.geometry
    g += ground(-32, -48, 32, 48, WOOD, "Floor")
    g += boundary(-31, -47, 31, 47, 8)
    g += wall("Partition South", (-31, -16), (31, -16), 8, 1, gaps=[(55, 4)])
    g += wall("Partition North", (-31, 16), (31, 16), 8, 1, gaps=[(7, 4)])
    # The first hall: two long stacks, open at alternate ends.
    g.append(box("Stack A1", [-5, 2, -37], [51, 4, 1.2], BOOKS))
    g.append(box("Stack A2", [5, 2, -27], [51, 4, 1.2], BOOKS))
    for i, (x, z) in enumerate([(-22, -41.5), (10, -41.5), (-10, -32), (18, -32), (-18, -21.5), (8, -21.5)]):
        g.append(box("Book Cart %d" % (i + 1), [x, 0.6, z], [1.0, 1.2, 1.8], WOOD, 90))
    # The second hall: stacks running north-south, crossed at either end.
    for col, x in enumerate((-24, -16, -8, 8, 16, 24)):
        g.append(box("Shelf B%d" % (col + 1), [x, 2, 0], [1.2, 4, 20], BOOKS))
    # The reading hall: tables, shelves along the walls and the archive in its corner.
    g.append(box("Reading Table 1", [-8, 0.45, 30], [3, 0.9, 8], BOOKS))
    g.append(box("Reading Table 2", [8, 0.45, 30], [3, 0.9, 8], BOOKS))
    for i, x in enumerate((-27, -19)):
        g.append(box("Shelf C%d" % (i + 1), [x, 2, 36], [1.2, 4, 14], BOOKS))
    g += wall("Archive Wall", (12, 36), (31, 36), 8, 1, gaps=[(4, 3)])
    g.append(box("Archive Shelf", [22, 2, 44], [14, 4, 1.2], BOOKS))
    g.append(ceiling(-31, -47, 31, 47, 8, WOOD))
    # (-11, -45.5) lights the first stretch of the corridor the mission opens on, which was
    # four-fifths black before the first torch 20 m ahead.
    stands = [(-26, -44), (-11, -45.5), (0, -44), (26, -42), (-14, -34.5), (14, -29.5), (28, -32), (-28, -22), (0, -19),
              (-26, -12), (0, -12), (-12, 0), (-4, 0), (4, 0), (0, 10), (-26, 12), (-12, 24), (12, 24), (0, 36),
              (-30, 42), (27, 38)]
    level.add_torches(stands, height=1.6, intensity=1.8, light_range=9)
    level.lights.append(glow("Chandelier", 0, 6.5, 30, (1.0, 0.7, 0.4), 1.6, 16))
    # Hidden in the first hall's aisles.
    level.add_enemy("witch", 26, -33, 270, [(8, -33), (26, -31)])
    level.add_enemy("witch", -2, -31, 90, [(-6, -31), (12, -32)])
    level.add_enemy("witch", -24, -21, 90, [(-10, -21), (-28, -19)])
    level.add_enemy("witch", 14, -19.5, 270, [(24, -19.5)])
    # Between the second hall's stacks.
    level.add_enemy("witch", -20, 2, 90, [(-20, -8), (-20, 8)])
    level.add_enemy("witch", -12, -4, 90)
    level.add_enemy("witch", 12, 4, 270, [(12, -7), (12, 8)])
    level.add_enemy("witch", 20, -6, 270, [(20, 7)])
    # The reading hall and the archive.
    level.add_enemy("witch", -4, 30, 90, [(-4, 24)], **WITCH)
    level.add_enemy("witch", 4, 33, 270, [(4, 26)], **WITCH)
    level.add_enemy("witch", -23, 36, 90, [(-23, 24), (-23, 44)], **WITCH)
    level.add_enemy("witch", 22, 41, 180, [(28, 41), (16, 41)], **WITCH)
    level.spawn = ([-20, 0, -44], 90)
    level.intro = [([0, 6, 44], [0, 1, 30]), ([-24, 6, 22], [-24, 1, 0]), ([-24, 6, 10], [20, 1, -6]),
                   ([24, 6, -10], [24, 1, -30]), ([24, 6, -22], [0, 1, -30]), ([0, 6, -32], [-20, 1, -44]),
                   ([-28, 2.2, -44], [-10, 1.6, -44])]
    level.play_time = 7
    return level


def basement():
    """Mission 4: the basement, a vaulted ring of wine cellars around the main hall, where
    a group of witches gathers at the main hole. Racks across the cellars leave a way round
    alternate ends; the west cellar is walled off, so the way runs round by east and north
    to the hall's one door."""
    level = Level(4, Atmosphere(fog_colour=(0.03, 0.025, 0.03), fog_density=0.03, ambient=(0.13, 0.11, 0.105),
                                moon_intensity=0.1))
    g = level.geometry
    # The floor leaves a 6 m square open over the hole.
    g += ground(-45, -45, 45, -3, STONE, "Floor South")
    g += ground(-45, 3, 45, 45, STONE, "Floor North")
    g += ground(-45, -3, -3, 3, STONE, "Floor West")
    g += ground(3, -3, 45, 3, STONE, "Floor East")
    g += boundary(-44, -44, 44, 44, 4.5)
    g += wall("Hall Wall South", (-13, -13), (13, -13), 4.5, 1.5)
    g += wall("Hall Wall East", (13, -13.75), (13, 13.75), 4.5, 1.5)
    g += wall("Hall Wall West", (-13, -13.75), (-13, 13.75), 4.5, 1.5)
    g += wall("Hall Wall North", (-13, 13), (13, 13), 4.5, 1.5, gaps=[(13, 4)])
    g += wall("Cellar Wall", (-43.5, -2), (-13.75, -2), 4.5, 1.5)
    # Wine racks across the cellars, from the outer wall or from the hall.
    racks = [("Rack South 1", (-24, -43.5), (-24, -21.5)), ("Rack South 2", (-6, -13.75), (-6, -35.5)),
             ("Rack South 3", (12, -43.5), (12, -21.5)), ("Rack East 1", (13.75, -22), (35.5, -22)),
             ("Rack East 2", (43.5, -4), (21.5, -4)), ("Rack East 3", (13.75, 14), (35.5, 14)),
             ("Rack North 1", (26, 43.5), (26, 21.5)), ("Rack North 2", (8, 13.75), (8, 35.5)),
             ("Rack West", (-39, 20), (-18, 20))]
    for name, start, end in racks:
        g += wall(name, start, end, 3, 1, WOOD)
    for i, (x, z) in enumerate([(-34, -26), (-15, -20), (3, -24), (30, -16), (24, 6), (40, 24), (16, 40), (-4, 22),
                                (-28, 30), (-30, 8)]):
        g.append(box("Pillar %d" % (i + 1), [x, 2.25, z], [1.4, 4.5, 1.4], STONE))
    for i, (x, z, yaw) in enumerate([(-40, -30, 10), (-10, -41, 30), (8, -41, 0), (41, -40, 20), (41, 2, 15),
                                     (20, 30, 40), (-40, 40, 15), (-4, 41, 5)]):
        g.append(box("Barrel Stack %d" % (i + 1), [x, 0.7, z], [1.6, 1.4, 1.6], WOOD, yaw))
    # The hole: a kerb round it, its shaft walls and, far below, its floor.
    g += wall("Hole Kerb South", (-3.6, -3.3), (3.6, -3.3), 1.0, 0.6)
    g += wall("Hole Kerb North", (-3.6, 3.3), (3.6, 3.3), 1.0, 0.6)
    g += wall("Hole Kerb West", (-3.3, -3.0), (-3.3, 3.0), 1.0, 0.6)
    g += wall("Hole Kerb East", (3.3, -3.0), (3.3, 3.0), 1.0, 0.6)
    shaft = [("Shaft South", [0, -4, -3.25], [6, 8, 0.5]), ("Shaft North", [0, -4, 3.25], [6, 8, 0.5]),
             ("Shaft West", [-3.25, -4, 0], [0.5, 8, 6]), ("Shaft East", [3.25, -4, 0], [0.5, 8, 6])]
    for name, centre, size in shaft:
        g.append(box(name, centre, size, STONE, solid=False))
    g.append(box("Shaft Floor", [0, -8.25, 0], [6, 0.5, 6], EARTH, solid=False))
    g.append(ceiling(-44, -44, 44, 44, 4.5))

    def through_walls(bx0, bz0, bx1, bz1):
        overlaps_hall = bx0 < 14.5 and bx1 > -14.5 and bz0 < 14.5 and bz1 > -14.5
        crosses_cellar_wall = bz0 < -2 < bz1 and bx0 < -13
        return overlaps_hall or crosses_cellar_wall
    vault(level, "Cellar Vault", -44, -44, 44, 44, 11, 2.7, 4.45, through_walls)
    vault(level, "Hall Vault", -12.25, -12.25, 12.25, 12.25, 6.125, 2.7, 4.45)
    sconces = [(-40, -40), (-34, -16), (-15, -28), (-2, -40), (3, -16), (24, -40), (40, -26), (18, -13), (32, 0),
               (40, 10), (18, 20), (36, 36), (17, 24), (0, 40), (-12, 18), (-24, 40), (-40, 12), (-10, -9),
               (10, -9), (-10, 9), (10, 9)]
    level.add_torches(sconces, height=2.0, colour=(0.9, 0.4, 0.2), intensity=1.9, light_range=10)
    level.lights.append(glow("Hole Glow", 0, -2.5, 0, (1.0, 0.2, 0.1), 3.0, 9))
    # The cellars.
    level.add_enemy("witch", -15, -32, 90, [(-15, -41), (-18, -16)], **VAULT_WITCH)
    level.add_enemy("witch", 3, -32, 270, [(0, -18), (6, -41)], **VAULT_WITCH)
    level.add_enemy("witch", 28, -32, 0, [(40, -32), (20, -38)], **VAULT_WITCH)
    level.add_enemy("witch", 26, -13, 270, [(40, -13), (18, -10)], **VAULT_WITCH)
    level.add_enemy("witch", 30, 5, 270, [(18, 5), (40, 8)], **VAULT_WITCH)
    level.add_enemy("witch", 34, 28, 180, [(40, 20), (24, 34)], **VAULT_WITCH)
    level.add_enemy("witch", 17, 30, 90, [(20, 40), (17, 18)], **VAULT_WITCH)
    level.add_enemy("witch", -4, 30, 90, [(-4, 18), (-4, 36)], **VAULT_WITCH)
    level.add_enemy("witch", -32, 34, 90, [(-20, 36)], **VAULT_WITCH)
    level.add_enemy("witch", -34, 12, 0, [(-22, 12)], **VAULT_WITCH)
    # The group at the hole.
    ring = [(math.sin(math.radians(a)) * 6, math.cos(math.radians(a)) * 6) for a in range(0, 360, 45)]
    level.add_enemy("witch", -5, -5, 60, ring[5:] + ring[:5], **HARD_WITCH)
    level.add_enemy("witch", 5, -5, 300, ring[3:] + ring[:3], **HARD_WITCH)
    level.add_enemy("witch", -5, 5, 120, **HARD_WITCH)
    level.add_enemy("witch", 5, 5, 240, **HARD_WITCH)
    level.spawn = ([-38, 0, -38], 90)
    level.intro = [([0, 3.8, 7], [0, -3, 0]), ([0, 3.8, 15], [4, 1, 28]), ([12, 3.8, 40], [28, 1, 40]),
                   ([30, 3.8, 18], [30, 1, 0]), ([38, 3.8, -36], [0, 1, -38]), ([-30, 3.8, -39], [-38, 1.6, -38]),
                   ([-41, 2.2, -38], [-28, 1.6, -38])]
    level.play_time = 8
    return level


def witches_way_out():
    """Mission 5: the witches' path out of the fort: from the courtyard through a breach in
    the wall, along hedged fields to their camp in the woods."""
    level = Level(5, Atmosphere(fog_colour=(0.045, 0.05, 0.06), fog_density=0.02, ambient=(0.13, 0.13, 0.16)))
    g = level.geometry
    g += ground(-42, -64, 42, 86)
    # The fort: its outer walls and the wall with the breach the witches made.
    g += wall("Fort Wall South", (-42, -63), (42, -63), 7, 2)
    g += wall("Fort Wall West", (-41, -63), (-41, -30), 7, 2)
    g += wall("Fort Wall East", (41, -63), (41, -30), 7, 2)
    g += wall("Fort Wall North", (-42, -30), (42, -30), 7, 2, gaps=[(66, 5)])
    g.append(box("Breach Rubble West", [21, 0.5, -27.5], [2, 1, 1.6], STONE, 25))
    g.append(box("Breach Rubble East", [27, 0.6, -32.5], [2.4, 1.2, 1.6], STONE, -30))
    g.append(box("Barracks", [-20, 2.5, -50], [14, 5, 8], STONE))
    g.append(box("Stores", [8, 2, -42], [10, 4, 6], WOOD))
    g.append(box("Chapel", [28, 3, -53], [8, 6, 10], STONE))
    crenellate(level, ("Fort Wall",))
    # The fields: a palisade round them and hedges across, each leaving one way through.
    g += wall("Palisade West", (-41, -30), (-41, 85), 3, 0.6, WOOD)
    g += wall("Palisade East", (41, -30), (41, 85), 3, 0.6, WOOD)
    g += wall("Palisade North", (-41, 85), (41, 85), 3, 0.6, WOOD)
    g += ridge("Hedge 1", [(-24, -10), (8, -9), (40.7, -10)], 2.8, 1.6, FOLIAGE)
    g += ridge("Hedge 2", [(-40.7, 12), (-8, 13), (24, 12)], 2.8, 1.6, FOLIAGE)
    g += ridge("Hedge 3", [(-24, 34), (8, 35), (40.7, 34)], 2.8, 1.6, FOLIAGE)
    g += ridge("Hedge 4", [(-40.7, 56), (-8, 57), (24, 56)], 2.8, 1.6, FOLIAGE)
    trees = [(-30, -20), (-8, -22), (34, -18), (-36, 2), (12, 0), (30, 4), (-26, 22), (6, 24), (30, 20),
             (-34, 44), (-2, 46), (26, 46), (-30, 66), (-20, 80), (24, 66), (34, 80), (14, 80), (-36, 74)]
    for i, (x, z) in enumerate(trees):
        g.append(tree("Tree %d" % (i + 1), x, z, 5 + (i % 3)))
    g.append(box("Scarecrow Post", [-4, 1.2, 2], [0.3, 2.4, 0.3], WOOD))
    # The camp: a fire in a ring of stones, a cauldron, two tents.
    g.append(box("Fire Ring", [0, 0.3, 72], [2.4, 0.6, 2.4], STONE))
    g.append(box("Cauldron", [6, 0.6, 76], [1.4, 1.2, 1.4], STONE, 45, mesh="Cylinder"))
    g.append(box("Tent West", [-14, 1.2, 76], [4, 2.4, 4], WOOD, 20))
    g.append(box("Tent East", [18, 1.2, 72], [4, 2.4, 4], WOOD, -25))
    level.add_torches([(-30, -56), (-6, -52), (16, -38), (26, -34), (20, -25), (-2, -14), (20, -3), (-30, 8),
                       (18, 16), (-16, 30), (30, 30), (-20, 38), (18, 52), (-24, 60), (-28, -13), (28, 9), (-28, 31),
                       (28, 53)])
    level.lights.append(glow("Camp Fire", 0, 1.2, 72, (1.0, 0.5, 0.15), 3.0, 16))
    level.props.append(obj("Fire", position=[0, 0.7, 72], components=[
        {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "startLifetime": 0.9,
         "startSpeed": 1.4, "startSize": 0.9, "startColor": [1.0, 0.5, 0.2, 1], "gravityModifier": -0.15,
         "rateOverTime": 40, "maxParticles": 60, "shape": "cone", "angle": 15, "radius": 0.5},
        {"type": "ParticleSystemRenderer", "material": FLAME}]))
    level.add_enemy("witch", 0, -50, 90, [(10, -52), (-6, -36)], **FIELD_WITCH)
    level.add_enemy("witch", 32, -40, 0, [(32, -34), (20, -46)], **FIELD_WITCH)
    level.add_enemy("witch", -26, -2, 90, [(-34, -4), (-12, 0)], **FIELD_WITCH)
    level.add_enemy("witch", -14, 4, 90, [(-4, 6), (-20, -4)], **FIELD_WITCH)
    level.add_enemy("witch", 34, 16, 270, [(30, 6)], **FIELD_WITCH)
    level.add_enemy("witch", 24, 22, 270, [(34, 26), (16, 18)], **FIELD_WITCH)
    level.add_enemy("witch", 32, 26, 270, [(34, 18)], **FIELD_WITCH)
    level.add_enemy("witch", -26, 44, 90, [(-32, 48), (-10, 44)], **FIELD_WITCH)
    level.add_enemy("witch", -4, 70, 180, [(-8, 66)], **FIELD_WITCH)
    level.add_enemy("witch", 4, 68, 180, [(8, 64)], **FIELD_WITCH)
    level.add_enemy("witch", -8, 78, 180, **FIELD_WITCH)
    level.add_enemy("witch", 12, 78, 180, [(22, 78)], **FIELD_WITCH)
    level.spawn = ([-32, 0, -56], 90)
    level.intro = [([-36, 14, -60], [20, 0, -30]), ([24, 14, -40], [24, 0, -20]), ([20, 16, 0], [-20, 0, 20]),
                   ([0, 16, 40], [0, 0, 72]), ([-24, 12, -36], [-32, 0, -56]),
                   ([-35, 2.2, -56], [-20, 1.6, -56])]
    level.play_time = 8
    return level


def jungle(mission, atmosphere, seed, belts, enemies, torches, spawn_x=0, trees=56, islands=14):
    """Missions 6, 7 and 9: the jungle, belts of thicket across it, each broken by a trail
    or two (gap middles x), clearings between them with trees and islands of thicket in
    them. `enemies` are (prefab, x, z, waypoints, tuning)."""
    level = Level(mission, atmosphere)
    rng = random.Random(seed)
    g = level.geometry
    g += ground(-51, -61, 51, 101)
    g += boundary(-50, -60, 50, 100, 4, WOOD)
    # Trees and islands keep clear of the trails, the torches, the spawn and every enemy's
    # post and patrol.
    spawn = (spawn_x, -54)
    keep_clear = [spawn, (spawn_x, -48)]
    for prefab, x, z, waypoints, tuning in enemies:
        keep_clear += [(x, z)] + list(waypoints)
    trail = [spawn]
    gap_torches = []
    for k, (z, gaps) in enumerate(belts):
        trail += [(x, z) for x in gaps]
        gap_torches += [(x + 4.5 if x < 40 else x - 4.5, z - 3) for x in gaps]
        edges = [-49.5] + [e for x in sorted(gaps) for e in (x - 3.5, x + 3.5)] + [49.5]
        for span in range(0, len(edges), 2):
            # A stretch of thicket: pieces of 5-9 m, each starting where the last one ended.
            x, end_x = edges[span], edges[span + 1]
            z0 = z + rng.uniform(-1.2, 1.2)
            piece = 1
            while x < end_x - 0.05:
                x1 = min(x + rng.uniform(5, 9), end_x)
                z1 = z + rng.uniform(-1.2, 1.2)
                g += wall("Thicket %d-%d-%d" % (k + 1, span // 2 + 1, piece), (x, z0), (x1, z1),
                          rng.uniform(2.8, 3.6), rng.uniform(1.6, 2.4), FOLIAGE)
                x, z0, piece = x1, z1, piece + 1
    keep_clear += gap_torches + list(torches)
    for a, b in zip(trail, trail[1:]):
        steps = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 2) + 1
        keep_clear += [(a[0] + (b[0] - a[0]) * t / steps, a[1] + (b[1] - a[1]) * t / steps) for t in range(steps + 1)]
    belt_zs = [z for z, _ in belts]

    def free(x, z, radius, belt_margin):
        return (all(math.hypot(x - cx, z - cz) >= radius for cx, cz in keep_clear)
                and all(abs(z - bz) >= belt_margin for bz in belt_zs))

    placed = 0
    while placed < islands:
        x, z = rng.uniform(-44, 44), rng.uniform(-50, 96)
        yaw = rng.uniform(0, 180)
        length = rng.uniform(4, 7)
        ends = [(x + math.sin(math.radians(yaw)) * length / 2 * s, z + math.cos(math.radians(yaw)) * length / 2 * s)
                for s in (-1, 1)]
        if not all(free(px, pz, 5.0, 6.0) for px, pz in ends + [(x, z)]):
            continue
        placed += 1
        g += wall("Island %d" % placed, ends[0], ends[1], rng.uniform(2.4, 3.2), rng.uniform(1.8, 2.6), FOLIAGE)
        keep_clear += ends + [(x, z)]
    planted = 0
    while planted < trees:
        x, z = rng.uniform(-47, 47), rng.uniform(-57, 97)
        if not free(x, z, 3.0, 3.0):
            continue
        keep_clear.append((x, z))
        planted += 1
        g.append(tree("Tree %d" % planted, x, z, rng.uniform(4, 7), jungle=True))
    placed = 0
    while placed < 10:
        x, z = rng.uniform(-46, 46), rng.uniform(-50, 96)
        if not free(x, z, 4.0, 3.5):
            continue
        keep_clear.append((x, z))
        placed += 1
        g.append(box("Boulder %d" % placed, [x, 0.8, z], [2.4, 1.6, 1.8], STONE, rng.uniform(0, 90)))
    for prefab, x, z, waypoints, tuning in enemies:
        level.add_enemy(prefab, x, z, 180, waypoints, **tuning)
    level.add_torches(gap_torches + list(torches), colour=(1.0, 0.5, 0.18))
    # Its own numbers, so the dressing leaves the walkable layout as it was.
    dressing = random.Random(seed + 1000)
    bushy(level, dressing, ("Thicket", "Island"))
    overgrow(level, dressing, -48, -58, 48, 98, canopies=70, ferns=260, vines=70)
    level.spawn = ([spawn_x, 0, -54], 0)
    level.intro = [([-40, 20, -58], [0, 0, -20]), ([30, 18, 0], [0, 0, 30]), ([-20, 18, 50], [0, 0, 80]),
                   ([20, 16, 96], [0, 0, 70]), ([spawn_x, 14, -30], [spawn_x, 0, -54]),
                   ([spawn_x, 2.2, -58], [spawn_x, 1.6, -40])]
    level.play_time = 8
    return level


# The belts of thicket across the jungle, south to north.
BELT_ZS = (-36, -12, 12, 36, 60, 84)


def jungle_of_witches():
    """Mission 6: the jungle of witches, twos and threes in each clearing."""
    belts = list(zip(BELT_ZS, ([30], [-30], [28], [-26, 10], [30], [-20])))
    w = HARD_WITCH
    enemies = [
        ("witch", 18, -24, [(28, -20), (8, -28)], w), ("witch", -2, -20, [(-14, -18)], w),
        ("witch", -24, -2, [(-36, 2), (-14, -4)], w), ("witch", -8, 4, [(2, 0)], w),
        ("witch", 20, 22, [(32, 26), (10, 18)], w), ("witch", 6, 28, [(-4, 26)], w),
        ("witch", -20, 46, [(-32, 50), (-10, 44)], w), ("witch", 14, 50, [(24, 46)], w),
        ("witch", 24, 70, [(34, 74), (14, 68)], w), ("witch", 4, 76, [(-6, 72)], w),
        ("witch", -18, 92, [(-30, 94), (-8, 90)], w), ("witch", -4, 96, [(8, 94)], w), ("witch", 12, 90, [], w),
    ]
    torches = [(-6, -40), (36, -20), (-36, 14), (30, 40), (-4, 66), (12, 2), (-20, 96)]
    atmosphere = Atmosphere(fog_colour=(0.035, 0.05, 0.04), fog_density=0.024, ambient=(0.11, 0.135, 0.11))
    return jungle(6, atmosphere, 6, belts, enemies, torches, spawn_x=-10)


def wizards_attack():
    """Mission 7: the wizards' attack. Wizards hold the jungle's clearings in twos; the
    first ones come down the trails toward the player."""
    belts = list(zip(BELT_ZS, ([-30], [30], [-34], [32, -8], [-30], [20])))
    w = HARD_WIZARD
    enemies = [
        ("wizard", -28, -24, [(-30, -44), (-20, -20)], w), ("wizard", 28, -22, [(20, -28), (34, -18)], w),
        ("wizard", -14, 0, [(-26, 4), (-4, -4)], w), ("wizard", 16, 2, [(28, -2)], w),
        ("wizard", 0, 24, [(-12, 20), (12, 28)], w),
        ("wizard", -30, 48, [(-18, 52)], w), ("wizard", 30, 46, [(18, 50)], w),
        ("wizard", 0, 70, [(-10, 74), (10, 66)], w), ("wizard", -30, 76, [(-20, 78)], w),
        ("wizard", -8, 94, [(-20, 92), (10, 92)], w),
    ]
    torches = [(4, -46), (-20, 52), (20, 52), (-12, 20), (14, 30), (0, 96)]
    atmosphere = Atmosphere(fog_colour=(0.04, 0.045, 0.07), fog_density=0.022, ambient=(0.12, 0.12, 0.165),
                            moon_colour=(0.5, 0.6, 0.95), moon_intensity=0.55)
    return jungle(7, atmosphere, 7, belts, enemies, torches)


def dark_ruins():
    """Mission 8: the dark. A ruined abbey deep in the jungle under thick fog, moss on its
    stones and the canopy closing over it, its torches few:
    wolves in the graveyard and the woods, witches in the cloister, wizards in the nave.
    The graveyard opens only at its far end, the nave by its front door and a breach."""
    level = Level(8, Atmosphere(fog_colour=(0.015, 0.015, 0.02), fog_density=0.036, ambient=(0.1, 0.1, 0.12),
                                moon_colour=(0.45, 0.5, 0.7), moon_intensity=0.45))
    g = level.geometry
    g += ground(-42, -58, 42, 96)
    g += boundary(-41, -57, 41, 95, 4, STONE)
    # The graveyard by the road: a wall round it open at the east end, rows of tombstones.
    g += wall("Graveyard Wall", (-41, -26), (41, -26), 2.6, 0.8, gaps=[(72, 5)])
    g += wall("Graveyard Hedge", (-20, -36), (22, -36), 2.4, 1.4, FOLIAGE)
    for row in range(4):
        for col in range(7):
            x, z = -27 + col * 9, -52 + row * 6
            if x > 22 and z > -44:
                continue  # the crypt stands there
            if -36.8 < z < -35.2 and -20.8 < x < 22.8:
                continue  # the hedge
            g.append(box("Tombstone %d-%d" % (row + 1, col + 1), [x, 0.7, z], [1.2, 1.4, 0.35], STONE,
                         (row * 7 + col * 13) % 20 - 10))
    g.append(box("Crypt", [28, 2, -38], [7, 4, 6], STONE))
    # The cloister: four broken walks round a garth.
    g += wall("Cloister South", (-30, -6), (6, -6), 5, 1.2)
    g += wall("Cloister West", (-30, -6), (-30, 22), 5, 1.2, gaps=[(16, 3)])
    g += wall("Cloister North", (-30, 22), (6, 22), 5, 1.2, gaps=[(28, 4)])
    g += wall("Cloister East", (6, -6), (6, 22), 5, 1.2)
    g.append(box("Garth Well", [-12, 0.6, 8], [2.2, 1.2, 2.2], STONE, mesh="Cylinder"))
    # The nave: its walls with a fallen stretch, the pillars, the altar.
    g += wall("Nave Wall West", (14, -8), (14, 56), 7, 1.5, gaps=[(48, 3)])
    g += wall("Nave Wall East", (34, -8), (34, 56), 7, 1.5, gaps=[(36, 3)])
    g += wall("Nave Front", (14, -8), (34, -8), 7, 1.5, gaps=[(10, 4)])
    g += wall("Apse", (14, 56), (34, 56), 7, 1.5)
    for i in range(5):
        z = 2 + i * 10
        g.append(box("Nave Pillar %dW" % (i + 1), [19, 3, z], [1.2, 6, 1.2], STONE))
        g.append(box("Nave Pillar %dE" % (i + 1), [29, 3, z], [1.2, 6, 1.2], STONE))
    g.append(box("Altar", [24, 0.6, 50], [4, 1.2, 2], STONE))
    # The fallen bell tower in the far woods, a breach in its north side.
    g += wall("Tower South", (-6, 72), (14, 72), 6, 1.2, gaps=[(10, 3)])
    g += wall("Tower West", (-6, 72), (-6, 88), 6, 1.2)
    g += wall("Tower East", (14, 72), (14, 88), 6, 1.2)
    g += wall("Tower North", (-6, 88), (14, 88), 6, 1.2, gaps=[(4, 4)])
    g.append(box("Fallen Bell", [6, 0.8, 82], [2, 1.6, 2], STONE, 20, mesh="Cylinder"))
    # The woods north and west of the abbey.
    for i, (x, z) in enumerate([(-36, 30), (-24, 34), (-12, 40), (-34, 50), (-20, 56), (-6, 60), (6, 34), (-38, 10),
                                (-36, -14), (0, 50), (8, 62), (38, 62), (-28, 62), (-16, 28), (-30, 80), (-18, 90),
                                (26, 78), (34, 90), (20, 88)]):
        g.append(tree("Jungle Tree %d" % (i + 1), x, z, 5 + (i % 3), jungle=True))
    level.add_torches([(-34, -54), (28, -29), (-24, -4), (-10, 20), (24, -10.5), (21, 47), (-30, 40), (10, 46),
                       (4, 70), (-2, 90)],
                      colour=(1.0, 0.42, 0.14), intensity=2.0, light_range=10)
    level.lights.append(glow("Altar Candles", 24, 1.8, 50, (1.0, 0.3, 0.12), 1.6, 9))
    for node in g:
        if node["name"].startswith(("Graveyard Wall", "Cloister", "Nave", "Apse", "Tower", "Crypt")):
            node["components"][0]["material"] = MOSS
    dressing = random.Random(1008)
    bushy(level, dressing, ("Graveyard Hedge",))
    overgrow(level, dressing, -40, -56, 40, 94, canopies=55, ferns=240, vines=60)
    level.lights.append(glow("Crypt Lamp", 24, 2.2, -42, (0.5, 0.8, 0.5), 1.2, 8))
    level.add_enemy("wolf", -8, -43, 90, [(-20, -43), (10, -43)], **HARD_WOLF)
    level.add_enemy("wolf", 14, -30, 270, [(34, -30), (0, -30)], **DARK_WOLF)
    level.add_enemy("wolf", 36, -48, 270, [(36, -32), (18, -54)], **DARK_WOLF)
    level.add_enemy("witch", -22, 2, 90, [(-22, 14), (-4, 14)], **DARK_WITCH)
    level.add_enemy("witch", -2, 10, 270, [(-2, 0)], **DARK_WITCH)
    level.add_enemy("witch", -16, 16, 90, [(-26, 16)], **DARK_WITCH)
    level.add_enemy("wolf", -26, 30, 90, [(-4, 28), (-32, 44)], **DARK_WOLF)
    level.add_enemy("wolf", -14, 48, 90, [(-28, 46), (-2, 54)], **DARK_WOLF)
    level.add_enemy("wizard", 24, 8, 180, [(24, 24)], **DARK_WIZARD)
    level.add_enemy("wizard", 22, 36, 180, [(26, 28)], **DARK_WIZARD)
    level.add_enemy("witch", 26, 46, 180, **DARK_WITCH)
    level.add_enemy("wizard", 38, 20, 270, [(38, 50)], **DARK_WIZARD)
    level.add_enemy("wizard", -34, 58, 90, [(-20, 62)], **DARK_WIZARD)
    level.add_enemy("wolf", 30, 66, 270, [(18, 64), (38, 74)], **DARK_WOLF)
    level.add_enemy("witch", 0, 80, 90, [(8, 77)], **DARK_WITCH)
    level.add_enemy("wizard", 9, 85, 180, [(1, 84)], **DARK_WIZARD)
    level.spawn = ([-34, 0, -52], 60)
    level.intro = [([24, 5, 42], [24, 1, 52]), ([24, 5, 0], [24, 1, -20]), ([24, 6, -16], [0, 0, -40]),
                   ([-10, 10, -20], [-12, 0, 8]), ([-37, 2.2, -54], [-26, 1.6, -48])]
    level.play_time = 8
    return level


def devils_jungle():
    """Mission 9: the devils of the jungle: wolves, witches and wizards of every kind, in
    packs that hunt together."""
    belts = list(zip(BELT_ZS, ([34], [-32, 10], [30], [-28], [32], [-24, 8])))
    wolf, witch, wizard = HARD_WOLF, dict(HARD_WITCH, sense=18), dict(HARD_WIZARD, sense=22)
    enemies = [
        ("wolf", 24, -24, [(36, -20), (14, -28)], wolf), ("wolf", 34, -28, [(26, -18)], wolf),
        ("wizard", -20, -22, [(-30, -18), (-10, -26)], wizard),
        ("witch", -22, 2, [(-34, 4), (-12, -2)], witch), ("wizard", 6, -2, [(18, 2)], wizard),
        ("wolf", -36, -4, [(-42, 4)], wolf),
        ("witch", 20, 22, [(32, 26), (10, 18)], witch), ("wolf", 6, 28, [(-6, 24)], wolf),
        ("witch", -18, 26, [(-28, 22)], witch),
        ("wizard", -16, 46, [(-28, 50), (-4, 44)], wizard), ("wolf", 20, 50, [(30, 46), (10, 52)], wolf),
        ("witch", 28, 70, [(36, 74), (18, 66)], witch), ("wizard", 0, 74, [(-12, 70)], wizard),
        ("witch", -20, 92, [(-32, 96), (-10, 90)], witch), ("wizard", 10, 94, [(20, 92)], wizard),
    ]
    torches = [(-34, -40), (36, 0), (-36, 26), (0, 66), (-10, 16), (20, 96)]
    atmosphere = Atmosphere(fog_colour=(0.05, 0.035, 0.035), fog_density=0.024, ambient=(0.13, 0.11, 0.11),
                            moon_colour=(0.7, 0.55, 0.55), moon_intensity=0.45)
    return jungle(9, atmosphere, 9, belts, enemies, torches, spawn_x=-20)


def empty_town():
    """Mission 10: the empty town, burnt out: many of its roofs have fallen in. Houses line a main street barred by barricades, back
    lanes run behind them, carts set across the streets break the view along them; witches
    roam the lanes, the cross streets, the market square and the churchyard."""
    level = Level(10, Atmosphere(fog_colour=(0.045, 0.045, 0.06), fog_density=0.02, ambient=(0.13, 0.13, 0.16)))
    g = level.geometry
    g += ground(-53, -101, 53, 73, EARTH)
    g += boundary(-52, -100, 52, 72, 3, WOOD)
    # Blocks of houses: (x0, x1) columns between the streets, (z0, z1) rows between the cross streets.
    columns = [(-51, -29), (-21, -6), (6, 21), (29, 51)]
    rows = [(-99, -80), (-71, -52), (-42, -18), (8, 34), (44, 50)]
    for ci, (x0, x1) in enumerate(columns):
        for ri, (z0, z1) in enumerate(rows):
            if ri == 4 and ci in (1, 2):
                continue  # the churchyard
            length = z1 - z0
            count = max(1, int(length // 9))
            depth = length / count
            for k in range(count):
                material = WOOD if (ci + ri + k) % 2 else STONE
                g += house("House %d-%d-%d" % (ci + 1, ri + 1, k + 1), (x0 + x1) / 2, z0 + (k + 0.5) * depth,
                           x1 - x0 - 1.5, depth - 1.2, 5 + (k + ci) % 3, material)
    # The market square (z -18 … 8) and its well.
    g.append(box("Market Well", [0, 0.7, -5], [3, 1.4, 3], STONE, mesh="Cylinder"))
    for i, (x, z, yaw) in enumerate([(-12, -10, 10), (12, 0, -20), (-10, 2, 35), (14, -12, 5)]):
        g.append(box("Market Stall %d" % (i + 1), [x, 1.1, z], [3, 2.2, 2], WOOD, yaw))
    # Barricades across the main street: carts and crates from house to house.
    g.append(box("Barricade Gate", [0, 1.4, -62], [12.5, 2.8, 2.4], WOOD))
    g.append(box("Barricade South", [0, 1.4, -30], [12.5, 2.8, 2.4], WOOD))
    g.append(box("Barricade North", [0, 1.4, 22], [12.5, 2.8, 2.4], WOOD))
    # And across back lanes: the way north runs east of the main street, west, then east again.
    g.append(box("Barricade East Lane", [25, 1.4, -40], [8.5, 2.8, 2.4], WOOD))
    g.append(box("Barricade West Lane", [-25, 1.4, 10], [8.5, 2.8, 2.4], WOOD))
    # Carts across half a street, in pairs from either side: no view along the street past them.
    carts = [(-2.5, -86), (2.5, -81), (-25, -64), (-25, -58), (-25, -34), (-25, -24), (25, -30), (25, -38),
             (-25, 16), (-25, 26),
             (25, 18), (25, 28), (-40, -47), (40, -47), (-40, 39), (40, 39)]
    for i, (x, z) in enumerate(carts):
        side = 1 if i % 2 else -1
        if abs(x) < 10:
            g.append(box("Cart %d" % (i + 1), [x, 1.1, z], [7, 2.2, 2.2], WOOD))
        elif abs(x) < 30:
            g.append(box("Cart %d" % (i + 1), [x + side * 1.2, 1.1, z], [5.6, 2.2, 2.2], WOOD))
        else:
            g.append(box("Cart %d" % (i + 1), [x, 1.1, z + side * 1.5], [2.2, 2.2, 6], WOOD))
    # The church at the north end, its yard and graves.
    g.append(box("Church", [0, 5, 62], [14, 10, 16], STONE))
    g.append(box("Church Tower", [0, 8, 52], [5, 16, 5], STONE))
    for i, (x, z) in enumerate([(-14, 52), (-16, 58), (14, 52), (16, 60), (-12, 66), (12, 66)]):
        g.append(box("Grave %d" % (i + 1), [x, 0.6, z], [1.0, 1.2, 0.3], STONE))
    lamps = [(-4.5, -96), (4.5, -76), (25, -74), (25, -56), (-4.5, -56), (4.5, -48), (-4.5, -36), (-25, -56),
             (-25, -40), (-25, -20), (4.5, -16), (-12, -4), (12, -4), (25, -14), (25, 2), (25, 22), (25, 36),
             (4.5, 40), (-8, 56), (8, 56), (-44, -45), (44, 41)]
    level.add_torches(lamps, height=3, colour=(1.0, 0.6, 0.3))
    w = HARD_WITCH
    level.add_enemy("witch", 16, -76, 270, [(26, -74)], **w)
    level.add_enemy("witch", -16, -47, 90, [(-26, -45)], **w)
    level.add_enemy("witch", 16, -46, 270, [(26, -48)], **w)
    level.add_enemy("witch", -46, -50, 0, [(-46, -44), (-34, -45)], **w)
    level.add_enemy("witch", -25, -29, 180, [(-23, -20)], **w)
    level.add_enemy("witch", 25, -34, 180, [(27, -22)], **w)
    level.add_enemy("witch", -8, -12, 90, [(-14, -2)], **w)
    level.add_enemy("witch", 8, 3, 270, [(16, -8)], **w)
    level.add_enemy("witch", -42, -6, 90, [(-48, -8), (-32, -4)], **w)
    level.add_enemy("witch", 42, -4, 270, [(48, -8), (34, 2)], **w)
    level.add_enemy("witch", 25, 23, 180, [(27, 32)], **w)
    level.add_enemy("witch", -25, 21, 180, [(-23, 12)], **w)
    level.add_enemy("witch", -46, 36, 90, [(-36, 42)], **w)
    level.add_enemy("witch", 46, 42, 270, [(36, 36)], **w)
    level.add_enemy("witch", -14, 58, 90, [(-16, 48)], **w)
    level.add_enemy("witch", 14, 56, 270, [(16, 66)], **w)
    ruin_houses(level, random.Random(1010), 0.45)
    level.spawn = ([0, 0, -95], 0)
    level.intro = [([0, 22, -100], [0, 0, -60]), ([30, 18, -60], [0, 0, -40]), ([-30, 18, -30], [0, 0, -5]),
                   ([30, 18, 10], [0, 0, 40]), ([0, 14, 30], [0, 4, 60]), ([0, 2.2, -99], [0, 1.6, -85])]
    level.play_time = 8
    return level


def placeholder(mission):
    """Missions 11-30: a small walled arena with three wolves."""
    level = Level(mission)
    level.geometry += ground(-20, -20, 20, 20)
    level.geometry += boundary(-20, -20, 20, 20, 3)
    level.add_torches([(-10, -10), (10, -10), (-10, 10), (10, 10)])
    for x, z in [(-8, 8), (8, 8), (0, 14)]:
        level.add_enemy("wolf", x, z, 180, [(x, z - 6)])
    level.spawn = ([0, 0, -16], 0)
    level.intro = [([0, 14, -20], [0, 0, 0]), ([0, 2.2, -18], [0, 1.6, 0])]
    level.play_time = 4
    return level


def levels():
    built = [fort_gate(), witches_path(), main_library(), basement(), witches_way_out(), jungle_of_witches(),
             wizards_attack(), dark_ruins(), devils_jungle(), empty_town()]
    every = built + [placeholder(m) for m in range(len(built) + 1, MISSIONS + 1)]
    for level in every:
        check_placement(level)
    return every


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


def settings_button(anchor, position, size):
    """The "Settings" entry: opens the settings screen over the menu."""
    entry = button("Settings", anchor, position, size, None,
                   calls=[call("OpenSettings", "/UiCanvas/pausePanel/Settings", "SettingsOpener")])
    entry["components"].append({"type": "SettingsOpener", "screen": {"prefab": "settings_screen"}})
    return entry


def panel(name, size, children, colour=(0.04, 0.03, 0.05, 0.88), active=False):
    return obj(name, active=active, components=[rect((0.5, 0.5), (0, 0), size), {"type": "Image", "color": list(colour)}],
               children=children)


CENTRE = (0.5, 0.5)
TOP = (0.5, 0.0)


def image(name, anchor, position, size, colour, rotation=0.0, pivot=None):
    transform = rect(anchor, position, size, pivot)
    if rotation:
        transform["rotation"] = rotation
    return obj(name, components=[transform, {"type": "Image", "color": list(colour), "raycastTarget": False}])


def skull_icon(name, anchor, position):
    """The kills icon: a pale skull with dark eyes, nose and teeth, 44 units a side."""
    bone = (0.86, 0.84, 0.78, 1)
    dark = (0.08, 0.04, 0.04, 1)
    return obj(name, components=[rect(anchor, position, (44, 44))], children=[
        image("Cranium", CENTRE, (0, -4), (38, 30), bone),
        image("Jaw", CENTRE, (0, 13), (24, 12), bone),
        image("Left Eye", CENTRE, (-8, -4), (10, 10), dark),
        image("Right Eye", CENTRE, (8, -4), (10, 10), dark),
        image("Nose", CENTRE, (0, 5), (4, 5), dark),
        image("Teeth", CENTRE, (0, 14), (14, 2), dark),
    ])


def lock_icon(name, position, size=56):
    """A padlock: a dark body under a grey shackle, `size` units a side."""
    steel = (0.62, 0.62, 0.66, 1)
    body = (0.2, 0.17, 0.12, 1)
    u = size / 56.0
    return obj(name, components=[rect(CENTRE, position, (size, size))], children=[
        image("Shackle Left", CENTRE, (-11 * u, -12 * u), (6 * u, 22 * u), steel),
        image("Shackle Right", CENTRE, (11 * u, -12 * u), (6 * u, 22 * u), steel),
        image("Shackle Top", CENTRE, (0, -22 * u), (28 * u, 6 * u), steel),
        image("Body", CENTRE, (0, 8 * u), (36 * u, 26 * u), body),
        image("Keyhole", CENTRE, (0, 6 * u), (6 * u, 10 * u), (0.05, 0.05, 0.05, 1)),
    ])


def hit_marker():
    """Four short strokes around the crosshair, flashed by ShotFeedback on a hit."""
    strokes = [image("Stroke %d" % (i + 1), CENTRE, (dx * 13, dy * 13), (4, 14), (1, 1, 1, 0.95), rotation=angle)
               for i, (dx, dy, angle) in enumerate([(-1, -1, 45), (1, -1, -45), (1, 1, 45), (-1, 1, -45)])]
    return obj("HitMarker", active=False, components=[rect(CENTRE, (0, 0), (60, 60))], children=strokes)


def beside(node):
    """A label whose left edge sits at its anchor: it stands beside what it is anchored to."""
    node["components"][0]["pivot"] = [0, 0.5]
    return node


def revive_button():
    node = button("ReviveBtn", (0, 1), (0, 12), (200, 48), "OnClickReviveButton", "Revive", active=False)
    node["components"][0]["pivot"] = [0, 0]
    return node


def canvas():
    hud = [
        obj("TimeText", components=[
            rect(TOP, (0, BANNER_STRIP + 16), (240, 56)),
            {"type": "Text", "text": "00:00", "fontSize": 40, "alignment": 4, "color": [1, 1, 1, 1]},
            {"type": "Animator", "controller": "animations/time_warning.json"}]),
        skull_icon("KillsIcon", (1, 0), (-212, BANNER_STRIP + 20)),
        label("killsText", (1, 0), (-24, BANNER_STRIP + 20), (150, 44), "0", font=36, align=3),
        obj("PlayerHealth", components=[rect((0, 0), (24, BANNER_STRIP + 24), (320, 28)),
                                        {"type": "Image", "color": [0.1, 0.1, 0.1, 0.8]},
                                        {"type": "HealthBar", "Target": "/Player",
                                         "playerHealthImage": "/UiCanvas/PlayerHealth/HealthImage",
                                         "ReviveBtn": "/UiCanvas/PlayerHealth/ReviveBtn",
                                         "healthNumber": "/UiCanvas/PlayerHealth/HealthNumber"}],
            children=[
                obj("HealthImage", components=[
                    fill(), {"type": "Image", "color": [0.75, 0.08, 0.06, 1], "fillMethod": 1},
                    {"type": "AudioSource", "clip": "audio/horror_drone.json", "loop": True, "playOnAwake": False},
                    {"type": "Animator", "enabled": False, "controller": "animations/low_health.json"}]),
                beside(label("HealthNumber", (1, 0.5), (12, 0), (110, 36), "", font=28, align=3)),
                # Below the bar, never over it.
                revive_button(),
            ]),
        hit_marker(),
        # The damage arrow: a mark 170 units above the screen's centre, turned about that centre.
        obj("indicatorRotate", components=[
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 5.5],
             "anchoredPosition": [0, 0], "sizeDelta": [56, 34]},
            {"type": "Image", "color": [0.85, 0.05, 0.05, 0], "raycastTarget": False,
             "texture": {"recipe": "arrow"}}]),
        obj("subtitles", components=[rect((0.5, 1), (0, -96), (900, 40), pivot=(0.5, 1)),
                                     {"type": "Text", "text": "", "fontSize": 26, "alignment": 4,
                                      "color": [1, 0.92, 0.75, 1]},
                                     {"type": "Subtitles"}]),
        obj("mapAssets", components=[rect((1, 0), (-24, BANNER_STRIP + 80), (200, 200), pivot=(1, 0)),
                                     {"type": "Image", "color": [0.1, 0.11, 0.15, 0.6]},
                                     {"type": "Minimap", "target": "/Player/Main Camera", "range": 40}]),
        obj("controlsPanel", components=[fill()], children=[
            # With the controls: hidden during the intro, the bullet view and after the end.
            obj("Ammo", components=[rect((1, 1), (-24, -24), (240, 52)),
                                    {"type": "Text", "text": "", "fontSize": 36, "alignment": 5, "color": [1, 1, 1, 1]},
                                    {"type": "AmmoCounter", "player": "/Player"}]),
            button("Pause", (1, 0), (-24, BANNER_STRIP + 300), (110, 56), "OnClickPause", "Pause", colour=(0.1, 0.1, 0.12, 0.8)),
            button("Guns", (1, 0), (-24, BANNER_STRIP + 370), (110, 56), "OnClickGunButton", "Guns", colour=(0.1, 0.1, 0.12, 0.8)),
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
            settings_button((0.5, 1), (0, -120), (180, 56)),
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
            label("failReason", TOP, (0, 110), (640, 56), "", font=34),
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


GUN_CATALOGUE = os.path.join(ROOT, "assets", "catalogue", "guns.json")


def gun_names():
    """The guns' names in catalogue order, the order of the player's inventory: the gun
    panel lists them and GamePlay.gunsName holds them, the owned-flag keys of its entries."""
    with open(GUN_CATALOGUE, encoding="utf-8") as catalogue_file:
        catalogue = json.load(catalogue_file)
    names = []
    for index, entry in enumerate(catalogue["guns"]):
        name = entry.get("name") if isinstance(entry, dict) else None
        if not isinstance(name, str) or not name:
            raise SystemExit("assets/catalogue/guns.json: guns[%d].name: expected a non-empty string" % index)
        names.append(name)
    return names


GUN_PANEL = "/UiCanvas/selectGunPanel"
# The guns' objects in the player's prefab, in the panel's order.
GUN_OBJECTS = ["Pistol", "Rifle", "Shotgun", "Sniper", "SMG"]


def gun_panel():
    """The in-mission gun panel: its first child lists the guns, then a title and Close.
    Choosing a gun equips it and closes the panel; both resume the mission."""
    node = panel("selectGunPanel", (900, 460), [
        obj("Guns", components=[fill()], children=[
            gun_entry(i, name) for i, name in enumerate(gun_names())
        ] + [
            label("Title", TOP, (0, 20), (800, 60), "Choose Your Gun", font=40),
            button("Close", (0.5, 1), (0, -30), (200, 60), None, "Close",
                   calls=[call("Close", GUN_PANEL, "GunPanel"), call("OnClickResume")]),
        ]),
    ])
    node["components"].append({"type": "GunPanel", "game": CONTROLLER})
    return node


def gun_entry(index, name):
    """A gun panel entry: children Label, Lock and Selected, in that order, then the gun's
    picture; the lock sits in the entry's corner."""
    x = -340 + index * 170
    return obj("Gun %d" % index, components=[rect(CENTRE, (x, 0), (150, 150)),
                                            {"type": "Image", "color": [0.15, 0.15, 0.18, 1]},
                                            {"type": "Button", "onClick": [call("Choose", GUN_PANEL, "GunPanel", index),
                                                                           call("OnClickResume")]}],
               children=[
                   label("Label", CENTRE, (0, 40), (144, 52), name, font=20),
                   lock_icon("Lock", (50, -52), size=34),
                   obj("Selected", active=False, components=[rect((0.5, 1), (0, -3), (130, 6)),
                                                             {"type": "Image", "color": [0.95, 0.8, 0.3, 1]}]),
                   obj("Picture", components=[rect(CENTRE, (-12, -10), (104, 66)),
                                              {"type": "GunPicture", "gun": "/Player/Main Camera/" + GUN_OBJECTS[index]}]),
               ])


# ---- the scene ----

def sounds():
    def source(name, clip, loop=False, volume=1.0, group=None):
        audio = {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": False, "volume": volume}
        if group is not None:
            audio["group"] = group
        return obj(name, components=[audio])
    return obj("Sounds", children=[
        source("Click", "audio/click.json"),
        source("Music", "audio/horror_drone.json", loop=True, volume=0.6, group=MUSIC),
        source("Complete", "audio/success_sting.json"),
        source("Failed", "audio/failure_sting.json"),
        source("Kill", "audio/kill_confirm.json", volume=0.9),
        obj("Horror", components=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.8,
                                   "caption": "[Something screams in the dark]"}]),
    ])


def inventory_guns():
    """The scene paths of the player's guns, slot by slot: the objects that the player
    prefab's CharacterInventory names by id, under the instance this scene calls PLAYER."""
    with open(PLAYER_PREFAB, encoding="utf-8") as prefab_file:
        prefab = json.load(prefab_file)
    paths = {}

    def walk(node, path):
        if "id" in node:
            paths["#" + node["id"]] = path
        for child in node.get("children", []):
            walk(child, path + "/" + child["name"])

    walk(prefab, PLAYER)
    inventory = next(c for c in prefab["components"] if c["type"] == "CharacterInventory")
    return [paths[weapon["RightItem"]] for weapon in inventory["Weapons"]]


def mission_start_event():
    """The bindings called once when a mission starts: every gun of the inventory takes
    its stored upgrades and its fitted silencer, whichever of them the player holds."""
    bindings = []
    for gun in inventory_guns():
        bindings += [call("UpgradeWeapon", gun, "UpgradeGunScript"), call("FitStoredSilencer", gun, "GunSilencer")]
    return {"type": "MissionStartEvent", "onMissionStart": bindings}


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
        "failReasonText": "/UiCanvas/levelFailedPanel/failReason",
        "headshotObject": {"prefab": "headshot"},
        "gunsName": gun_names(),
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
    feedback = {"type": "ShotFeedback", "player": "/Player", "hitMarker": "/UiCanvas/HitMarker",
                "killSound": "/Sounds/Kill", "impact": {"prefab": "impact"}}
    return obj("GameController", tag="GameController",
               components=[fields, {"type": "MissionCursor"}, mission_start_event(), feedback])


CAMERAS = "/Player/Main Camera/"


def presentation():
    """The mission's camera by quality, the developer's switch between the three views and
    the mouse lock on focus."""
    return [
        obj("Presentation", components=[
            {"type": "QualitySetup", "highQualityCamera": CAMERAS + "Camera High",
             "lowQualityCamera": CAMERAS + "Camera Low"},
            {"type": "MouseLock"},
            {"type": "DeveloperOnly", "objects": ["/Developer Cameras"]}]),
        obj("Developer Cameras", active=False, components=[
            {"type": "SwichCameras", "CameraHigh": CAMERAS + "Camera High", "CameraMed": CAMERAS + "Camera Medium",
             "CameraLow": CAMERAS + "Camera Low"}]),
    ]


def scene():
    """The scene document, and the levels whose children files it names."""
    all_levels = levels()
    return {
        "name": "Mission",
        "objects": [
            obj("RenderSettings", components=[{
                "type": "RenderSettings", "fog": True, "fogMode": "ExponentialSquared",
                "fogColor": [0.04, 0.045, 0.065, 1], "fogDensity": 0.022,
                "ambientLight": [0.1, 0.1, 0.13, 1], "skybox": "materials/night_sky.json"}]),
            {"prefab": "player", "name": "Player", "position": list(all_levels[0].spawn[0])},
            obj("IndicatorHelperRoot", children=[obj("IndicatorHelper")]),
            sounds(),
            obj("levelManager", children=[level.level_object() for level in all_levels]),
            obj("positionManager", children=[level.spawn_object() for level in all_levels]),
            obj("cameraPathManager", active=False, children=[level.path_object() for level in all_levels]),
            canvas(),
            controller(),
        ] + presentation(),
    }, all_levels


def write_compact(path, document):
    # Written without whitespace: the game parses these files at every mission load, and
    # the indented form is more than twice the bytes for the parser to step through.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, separators=(",", ":"))
        out.write("\n")
    print("wrote " + os.path.relpath(path, ROOT))


def main():
    document, levels = scene()
    write_compact(OUTPUT, document)
    for level in levels:
        write_compact(os.path.join(ROOT, "assets", LEVEL_FILE % level.mission), level.level_children())


if __name__ == "__main__":
    main()
