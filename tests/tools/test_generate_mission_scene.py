"""The mission scene generator's view check: a mission opens on open space, so a spawn
point or an intro ending that looks at a solid within 6 m is refused, naming the solid."""

import unittest

import generate_mission_scene as g


def level_with_wall(distance, spawn_yaw=0, intro_end=None):
    """A flat arena with one wall across +Z, `distance` metres in front of the spawn."""
    level = g.Level(1)
    level.geometry = g.ground(-20, -20, 20, 20) + [g.box("Wall", [0, 2, distance + 0.5], [10, 4, 1], g.STONE)]
    level.spawn = ([0, 0, 0], spawn_yaw)
    level.intro = intro_end
    return level


class ViewCheck(unittest.TestCase):
    def check(self, level):
        boxes = g.solid_boxes(level.geometry, level.path + "/Geometry")
        g.check_views(level, boxes, "test")

    def test_a_spawn_looking_at_a_wall_within_six_metres_is_refused_naming_the_wall(self):
        with self.assertRaisesRegex(g.PlacementError, r'the view from the spawn point meets "Wall" 3\.\d m away'):
            self.check(level_with_wall(3))

    def test_a_spawn_with_six_metres_clear_or_looking_away_passes(self):
        self.check(level_with_wall(6.2))
        self.check(level_with_wall(2, spawn_yaw=180))
        self.check(level_with_wall(2, spawn_yaw=90))

    def test_an_intro_that_ends_facing_a_wall_is_refused(self):
        ending = [([0, 10, -20], [0, 0, 0]), ([0, 1.6, 3], [0, 1.6, 10])]
        with self.assertRaisesRegex(g.PlacementError, "the intro's last view meets \"Wall\""):
            self.check(level_with_wall(8, spawn_yaw=180, intro_end=ending))

    def test_a_view_over_a_low_solid_is_clear(self):
        level = level_with_wall(20)
        level.geometry.append(g.box("Crate", [0, 0.4, 2], [1, 0.8, 1], g.WOOD))
        self.check(level)

    def test_every_shipped_mission_passes_the_check(self):
        for level in g.levels():
            self.check(level)


if __name__ == "__main__":
    unittest.main()
