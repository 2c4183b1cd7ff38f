#!/usr/bin/python3
# A GTK 3 dialog of a calculator's shape, the reference a screen reader's
# speech is compared with: two labelled number fields, Calculate, a
# read-only result field, and an error message box for a missing number.
#   orca_gtk_reference.py [window title, "Magnification" unless given]
import sys

import gi

gi.require_version('Gtk', '3.0')
from gi.repository import Gtk  # noqa: E402


def number(entry):
    try:
        value = float(entry.get_text())
    except ValueError:
        return None
    return value if value > 0 else None


class Calculator(Gtk.Dialog):
    def __init__(self, title):
        super().__init__(title=title)
        self.connect('destroy', Gtk.main_quit)
        grid = Gtk.Grid(row_spacing=6, column_spacing=6, margin=12)
        self.get_content_area().add(grid)
        self.objective = self._field(grid, 0, 'Objective focal length (mm):')
        self.eyepiece = self._field(grid, 1, 'Eyepiece focal length (mm):')
        calculate = Gtk.Button(label='Calculate')
        calculate.connect('clicked', self.calculate)
        grid.attach(calculate, 1, 2, 1, 1)
        self.result = self._field(grid, 3, 'Result:')
        self.result.set_editable(False)
        self.objective.grab_focus()

    @staticmethod
    def _field(grid, row, caption):
        label = Gtk.Label(label=caption, xalign=0)
        entry = Gtk.Entry()
        label.set_mnemonic_widget(entry)
        grid.attach(label, 0, row, 1, 1)
        grid.attach(entry, 1, row, 1, 1)
        return entry

    def calculate(self, _button):
        objective, eyepiece = number(self.objective), number(self.eyepiece)
        if objective is None or eyepiece is None:
            box = Gtk.MessageDialog(transient_for=self, modal=True, message_type=Gtk.MessageType.ERROR,
                                    buttons=Gtk.ButtonsType.OK, text='Enter a number above zero.', title='Error')
            box.run()
            box.destroy()
            return
        self.result.set_text('%g' % (objective / eyepiece))


if __name__ == '__main__':
    Calculator(sys.argv[1] if len(sys.argv) > 1 else 'Magnification').show_all()
    Gtk.main()
