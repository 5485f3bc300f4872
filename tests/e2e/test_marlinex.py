"""marlinex in tmux at 80 x 25: the first run through to Quit, and the catalogue on disk."""

import os

import tmuxlib

BAR, TEXT, BACKDROP = 0x70, 0x0F, 0x07


class MarlinexEndToEnd(tmuxlib.FolderTest):
    folder_prefix = "marlinex-e2e-"

    def start_marlinex(self):
        return self.start([tmuxlib.binary("marlinex")])

    def test_first_run_adding_a_file_and_quitting(self):
        s = self.start_marlinex()
        s.wait_for(" Setup ")
        self.assertEqual(self.get("zetra.cue"), b" 1 \r\nzetra.ctl\r\n")
        self.assertEqual(self.get("node.cue"), b" " * 11 + b"\r\n")

        s.send_keys("Enter")
        s.wait_for(lambda s: s.row_attributes(5, 12, 16) == {BAR}, what="the net field")
        s.send_text("363")
        s.send_keys("Enter", "Down", "Enter")
        s.wait_for(lambda s: s.row_attributes(6, 12, 16) == {BAR}, what="the node field")
        s.send_text("34")
        s.send_keys("Enter", "Up", "Enter")
        s.wait_for(" Marlinex 1.1 ")
        self.assertEqual(self.get("node.cue"), b"363/34     \r\n")

        screen = s.screen()
        self.assertEqual(screen[2][2:25], " Edit an existing file ")
        self.assertEqual(s.row_attributes(3, 3, 25), {BAR})
        self.assertEqual(s.row_attributes(4, 3, 25), {TEXT})
        self.assertEqual(s.cell(9, 4), tmuxlib.Cell("▓", 0, 7))  # the menu's shadow
        self.assertEqual(s.cell(25, 80), tmuxlib.Cell("▓", 7, 0))
        self.assertEqual(s.cell(2, 2).ch, "┌")

        s.send_keys("Down")
        s.wait_for(lambda s: s.row_attributes(4, 3, 25) == {BAR}, what="the bar on item 2")
        self.assertEqual(s.row_attributes(3, 3, 25), {TEXT})
        s.send_keys("Enter", "Enter")
        s.wait_for(lambda s: s.screen()[5][29:35] == "(B) - ", what="the name field")
        s.send_text("abc.ctl")
        s.send_keys("Enter")
        s.wait_for("(B) -      abc.ctl")
        s.send_keys("Down", "Enter")
        s.wait_for("Save changes?")
        s.send_keys("Enter")
        s.wait_for(" Marlinex 1.1 ")
        self.assertEqual(self.get("zetra.cue"), b" 2 \r\nzetra.ctl   \r\nabc.ctl     \r\n")

        s.send_keys("Up", "Enter")
        self.assertEqual(s.wait_exit(), 0)
        screen = s.screen()
        self.assertEqual(screen[0].rstrip(), "Thanks for using Marlinex")
        self.assertTrue(all(not line.strip() for line in screen[1:]))
        self.assertEqual(s.cursor(), (2, 1))
        self.assertTrue(s.cursor_visible())

    def test_later_run_shows_the_main_menu_and_esc_keeps_it(self):
        self.put("ZETRA.CUE", b" 1 \r\nzetra.ctl   \r\n")
        self.put("Node.Cue", b"363/34     \r\n")
        s = self.start_marlinex()
        s.wait_for(" Marlinex 1.1 ")
        s.send_keys("Down", "Down")
        s.wait_for(lambda s: s.row_attributes(5, 3, 25) == {BAR}, what="the bar on item 3")
        s.send_keys("Escape")
        s.wait_for(lambda s: s.row_attributes(3, 3, 25) == {BAR}, what="the bar back on item 1")
        s.send_keys("Space")
        s.wait_for(" (A) -    zetra.ctl ")
        s.send_keys("Enter")
        s.wait_for(" Keyword           - Defined ")
        s.send_keys("Up", "Enter")  # saving is the only way back
        s.wait_for(" Marlinex 1.1 ")
        s.send_keys("End", "Enter")
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(sorted(os.listdir(self.folder)), ["Node.Cue", "ZETRA.CUE", "zetra.ctl"])
        self.assertEqual(self.get("zetra.ctl"), b"NODE 363/34" + b" " * 14 + b"\r\n" + (b" " * 50 + b"\r\n") * 5)

    def test_a_file_error_ends_with_one_line_and_status_1(self):
        os.mkdir(os.path.join(self.folder, "zetra.cue"))  # exists, but cannot be read as a file
        self.put("node.cue", b"363/34     \r\n")
        s = self.start_marlinex()
        self.assertEqual(s.wait_exit(), 1)
        screen = s.screen()
        self.assertEqual(screen[0].rstrip(), "marlinex: cannot read zetra.cue: Is a directory")
        self.assertTrue(all(not line.strip() for line in screen[1:]))
        self.assertTrue(s.cursor_visible())
        self.assertEqual(tmuxlib.Session.attribute(s.cell(1, 1)), None)  # default colours again


if __name__ == "__main__":
    tmuxlib.main()
