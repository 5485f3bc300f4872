"""A hand-written control file in tmux at 80 x 25: the notice before the
overview, leaving it untouched, then editing it anyway and its NAME.bak."""

import os

import tmuxlib

BAR = 0x70
HAND_WRITTEN = b"; my settings\r\nNODE 363/34\r\nKILLSENT\r\nSECURE\r\n"
WRITTEN_FORM = b"NODE 363/34" + b" " * 14 + b"\r\n" + (b" " * 50 + b"\r\n") * 5


class OpenNotice(tmuxlib.FolderTest):
    folder_prefix = "notice-e2e-"

    def setUp(self):
        super().setUp()
        self.put("node.cue", b"363/34     \r\n")
        self.put("zetra.cue", b" 1 \r\nzetra.ctl   \r\n")
        self.put("zetra.ctl", HAND_WRITTEN)

    def open_zetra_ctl(self, s):
        s.wait_for(" Marlinex 1.1 ")
        s.send_keys("Enter")
        s.wait_for(" (A) -    zetra.ctl ")
        s.send_keys("Enter")
        s.wait_for("zetra.ctl has 3 lines that marlinex would not keep as they")
        s.wait_for(lambda s: s.row_attributes(16, 31, 50) == {BAR}, what="the bar on Leave it untouched")

    def test_left_untouched_then_edited_anyway_and_kept_as_bak(self):
        s = self.start([tmuxlib.binary("marlinex")])
        self.open_zetra_ctl(s)
        text = s.text()
        self.assertIn("are: 1 comment, 2 unknown lines.", text)
        self.assertIn("as zetra.ctl.bak.", text)
        self.assertIn("marlinex --check zetra.ctl lists them.", text)
        self.assertIn("| Leave it untouched |", text.replace("│", "|"))
        self.assertIn("| Edit it anyway     |", text.replace("│", "|"))

        s.send_keys("Enter")  # Leave it untouched
        s.wait_for(lambda s: " Marlinex 1.1 " in s.text() and "Edit it anyway" not in s.text(), what="the main menu")
        self.assertEqual(self.get("zetra.ctl"), HAND_WRITTEN)
        self.assertEqual(sorted(os.listdir(self.folder)), ["node.cue", "zetra.ctl", "zetra.cue"])

        self.open_zetra_ctl(s)
        s.send_keys("Down", "Enter")  # Edit it anyway
        s.wait_for(" Keyword           - Defined ")
        s.send_keys("Up", "Enter")  # Save control file
        s.wait_for(lambda s: " Marlinex 1.1 " in s.text() and "Defined" not in s.text(), what="the main menu")
        self.assertEqual(self.get("zetra.ctl"), WRITTEN_FORM)
        self.assertEqual(self.get("zetra.ctl.bak"), HAND_WRITTEN)

        s.send_keys("Up", "Enter")  # Quit Marlinex
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(sorted(os.listdir(self.folder)), ["node.cue", "zetra.ctl", "zetra.ctl.bak", "zetra.cue"])


if __name__ == "__main__":
    tmuxlib.main()
