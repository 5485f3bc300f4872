"""marlinex in tmux at 80 x 25: a control file opened from the catalogue, one keyword of each kind
edited, a help page read, the file saved and compared on disk byte for byte."""

import os

import tmuxlib

BAR = 0x70

WORKED_EXAMPLE = (b"; my settings\r\nnode 363/34\r\nAKA 2:363/35\r\npointnet 9999\r\nPACKERS\r\n"
                  b"363/34         PKZIP/AEX\r\nENDPACKERS\r\nMAILPATH c:\\mail\\\r\nFILESPATH C:\\FILES\\\r\n")


def line(text, width=None):
    data = text.encode("ascii")
    return (data.ljust(width) if width else data) + b"\r\n"


class MarlinexEditing(tmuxlib.FolderTest):
    folder_prefix = "marlinex-e2e-"

    def setUp(self):
        super().setUp()
        self.put("node.cue", b"363/34     \r\n")
        self.put("zetra.cue", b" 1 \r\nzetra.ctl   \r\n")
        self.put("zetra.ctl", WORKED_EXAMPLE)

    def open_item(self, s, item, title):
        """Overview item 1-10 from the bar on item 1, and the editor's title."""
        s.send_keys(*(["Down"] * (item - 1) + ["Enter"]))
        s.wait_for(lambda s: s.screen()[1].strip("▓ │").startswith(title), what="the %s editor" % title)

    def wait_field(self, s, row, first, last):
        s.wait_for(lambda s: s.row_attributes(row, first, last) == {BAR}, what="the field on row %d" % row)

    def back_to_overview(self, s):
        s.wait_for(" Keyword           - Defined ")

    def wait_text(self, s, row, col, text):
        """Until the screen shows text at a 1-based row and column."""
        s.wait_for(lambda s: s.screen()[row - 1][col - 1:col - 1 + len(text)] == text,
                   what="%r at row %d, column %d" % (text, row, col))

    def test_one_keyword_of_each_kind_is_edited_and_saved(self):
        s = self.start([tmuxlib.binary("marlinex")])
        s.wait_for(" Marlinex 1.1 ")
        s.send_keys("Enter")
        s.wait_for(" (A) -    zetra.ctl ")
        s.send_keys("Enter")
        s.wait_for(" Edit it anyway ")  # the worked example's comment
        s.send_keys("Down", "Enter")
        self.back_to_overview(s)
        self.wait_text(s, 2, 12, "zetra.ctl")
        self.wait_text(s, 8, 2, " Node              -     Yes ")
        self.wait_text(s, 12, 2, " DupPath           -      No ")

        # NODE: the node part becomes 35; its help page on the way.
        self.open_item(s, 1, "Node")
        self.wait_text(s, 6, 12, "34   ")
        s.send_keys("Down", "Down", "Enter")
        s.wait_for("NODE [Net]/[Node]")
        self.wait_text(s, 11, 29, "Press any key to continue")
        s.send_keys("F5")  # any key, a function key too
        s.wait_for(lambda s: s.screen()[5][11:16] == "34   ", what="the NODE screen again")
        s.send_keys("Down", "Enter")
        self.wait_field(s, 6, 12, 16)
        s.send_text("35")
        s.send_keys("Enter")
        s.wait_for(lambda s: s.screen()[5][11:16] == "35   " and s.row_attributes(6, 12, 16) != {BAR},
                   what="the node stored")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)

        # AKA 1: its node becomes 36.
        self.open_item(s, 2, "Aka")
        s.send_keys("Down", "Enter")
        s.wait_for(lambda s: s.row_attributes(5, 35, 43) == {BAR}, what="the AKA picker")
        s.send_keys("Enter")
        s.wait_for(" Zone  ")
        for row, part in ((5, "2    "), (6, "363  "), (7, "35   ")):
            self.wait_text(s, row, 12, part)
        s.send_keys("Down", "Down", "Enter")
        self.wait_field(s, 7, 12, 16)
        s.send_text("36")
        s.send_keys("Enter")
        s.wait_for(lambda s: s.screen()[6][11:16] == "36   " and s.row_attributes(7, 12, 16) != {BAR},
                   what="the AKA node stored")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)

        # POINTNET: 12345 in place of 9999.
        self.open_item(s, 3, "PointNet")
        s.send_keys("Enter")
        self.wait_field(s, 5, 36, 40)
        s.send_text("12345")
        s.send_keys("Enter")
        s.wait_for(lambda s: s.screen()[4][35:40] == "12345" and s.row_attributes(5, 36, 40) != {BAR},
                   what="the number stored")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)

        # PACKERS: the first line gets " X" at its end.
        self.open_item(s, 4, "Packers/EndPackers")
        s.send_keys("Down", "Enter")
        s.wait_for(lambda s: s.row_attributes(5, 25, 54) == {BAR}, what="the line picker")
        s.send_keys("Down", "Enter")
        self.wait_field(s, 6, 26, 53)
        s.send_keys("End")
        s.send_text(" X")
        s.send_keys("Enter")
        s.wait_for("363/34         PKZIP/AEX X")
        s.wait_for(lambda s: s.row_attributes(6, 26, 53) != {BAR}, what="the line stored")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)

        # MAILPATH: typed in lower case, stored in upper case.
        self.open_item(s, 6, "MailPath")
        self.wait_text(s, 5, 18, "C:\\MAIL\\ ")
        s.send_keys("Enter")
        self.wait_field(s, 5, 18, 58)
        s.send_keys("End")
        s.send_text("bbs\\")
        s.send_keys("Enter")
        s.wait_for(lambda s: s.screen()[4][17:30] == "C:\\MAIL\\bbs\\ " and s.row_attributes(5, 18, 58) != {BAR},
                   what="the path as typed")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)

        # FILESPATH: an accepted edit pads it to 50 characters.
        self.open_item(s, 7, "FilesPath")
        s.send_keys("Enter")
        self.wait_field(s, 5, 18, 57)
        s.send_keys("End")
        s.send_text("IN")
        s.send_keys("Enter")
        s.wait_for(lambda s: s.screen()[4][17:28] == "C:\\FILES\\IN" and s.row_attributes(5, 18, 57) != {BAR},
                   what="the files path edited")
        s.send_keys("Up", "Enter")
        self.back_to_overview(s)
        self.assertEqual(self.get("zetra.ctl"), WORKED_EXAMPLE)  # nothing written before the save

        s.send_keys("Up", "Enter")
        s.wait_for(" Marlinex 1.1 ")
        s.send_keys("End", "Enter")
        self.assertEqual(s.wait_exit(), 0)

        self.assertEqual(self.get("zetra.ctl"),
                         line("NODE 363/35", 25)
                         + line("AKA 2:363/36", 24)
                         + line("POINTNET 12345")
                         + line("PACKERS")
                         + line("363/34         PKZIP/AEX X", 28)
                         + line("ENDPACKERS")
                         + line("", 50)
                         + line("MAILPATH C:\\MAIL\\BBS\\", 50)
                         + line("FILESPATH C:\\FILES\\IN", 50)
                         + line("", 50)
                         + line("", 50))
        self.assertEqual(sorted(os.listdir(self.folder)), ["node.cue", "zetra.ctl", "zetra.ctl.bak", "zetra.cue"])
        self.assertEqual(self.get("zetra.ctl.bak"), WORKED_EXAMPLE)
        self.assertEqual(self.get("node.cue"), b"363/34     \r\n")  # saved only from the setup screen


if __name__ == "__main__":
    tmuxlib.main()
