#!/usr/bin/python3
# A screen-reader client on a private accessibility bus reads and drives a
# real calculator window: Xvfb, a session bus of its own, the accessibility
# bus its launcher starts on demand, and the AT-SPI client library.
#   screen_reader_test.py <Zoomet2 executable>
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
SAFETY_SECONDS = 60  # only a deadline: every wait ends on an event


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        raise RuntimeError('Xvfb did not start')
    return xvfb, ':' + display


def start_session_bus(env):
    bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'], env=env,
                           stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError('dbus-daemon did not start')
    return bus, address


class Session:
    """Xvfb, the session bus and, through it, the accessibility bus."""

    def __init__(self):
        self.xvfb, display = start_xvfb()
        env = {k: v for k, v in os.environ.items() if not k.startswith(('AT_SPI', 'DBUS_', 'NO_AT_BRIDGE'))}
        env['DISPLAY'] = display
        # The launcher's socket lands in a runtime folder of this session's own.
        self.runtime = tempfile.TemporaryDirectory()
        env['XDG_RUNTIME_DIR'] = self.runtime.name
        self.bus, address = start_session_bus(env)
        env['DBUS_SESSION_BUS_ADDRESS'] = address
        self.env = env
        # The client joins the same buses; the library reads them at start.
        os.environ.update(env)
        for k in [k for k in os.environ if k.startswith('AT_SPI')]:
            del os.environ[k]
        from gi.repository import Gio
        # Asking for the accessibility bus starts its launcher by D-Bus
        # activation, which also marks the X root window, as in a desktop.
        session = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        reply = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None, None,
                                  Gio.DBusCallFlags.NONE, SAFETY_SECONDS * 1000, None)
        self.a11y_address = reply.unpack()[0]
        os.environ['AT_SPI_BUS_ADDRESS'] = self.a11y_address

    def close(self):
        for p in (self.bus, self.xvfb):
            p.terminate()
            p.wait()
        self.runtime.cleanup()


import gi  # noqa: E402

gi.require_version('Atspi', '2.0')


class Client:
    """Waits for the bus's events with the AT-SPI library's own loop."""

    EVENTS = ['object:state-changed:focused', 'object:children-changed', 'object:text-changed',
              'object:text-caret-moved',
              'window:activate', 'window:create', 'window:destroy', 'object:property-change:accessible-name']

    def __init__(self):
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib
        Atspi.init()
        self.events = []
        self.listener = Atspi.EventListener.new(self._event)
        for e in self.EVENTS:
            self.listener.register(e)

    def _event(self, event):
        self.events.append(event)
        if self.loop and self.predicate():
            self.loop.quit()

    loop = None
    predicate = None

    def wait(self, predicate, what):
        """Runs the event loop until predicate() holds, checking it at each event."""
        if predicate():
            return
        self.predicate = predicate
        self.loop = self.GLib.MainLoop()
        timed_out = []
        source = self.GLib.timeout_add_seconds(SAFETY_SECONDS, lambda: (timed_out.append(1), self.loop.quit()))
        self.loop.run()
        self.loop = None
        if not timed_out:
            self.GLib.source_remove(source)
        if not predicate():
            raise AssertionError('no event brought ' + what)

    def application(self, name):
        desktop = self.Atspi.get_desktop(0)
        for k in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(k)
                if app is not None and app.get_name() == name:
                    return app
            except self.GLib.Error:  # a program that has just gone
                pass
        return None


def children(node):
    return [node.get_child_at_index(k) for k in range(node.get_child_count())]


def states(node):
    return node.get_state_set()


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        cls.client = Client()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        env = dict(self.session.env)  # without AT_SPI_BUS_ADDRESS: the program finds the bus
        self.program = subprocess.Popen([PROGRAM], env=env)
        self.addCleanup(self.stop_program)
        self.client.wait(lambda: self.dialog() is not None, 'the calculator onto the bus')

    def stop_program(self):
        self.program.kill()
        self.program.wait()
        # The next test's program must not meet this one on the bus.
        self.client.wait(lambda: self.app() is None, 'the program off the bus')

    def app(self):
        return self.client.application('Zoomet2')

    def dialog(self):
        app = self.app()
        if app is None:
            return None
        for w in children(app):
            if w is not None and w.get_role_name() == 'dialog':
                return w
        return None

    def focused(self):
        d = self.dialog()
        for c in children(d):
            if states(c).contains(self.client.Atspi.StateType.FOCUSED):
                return c.get_name(), c.get_role_name()
        return None

    def control(self, name, role):
        for c in children(self.dialog()):
            if c.get_name() == name and c.get_role_name() == role:
                return c
        self.fail('no %s named %r' % (role, name))

    def xdotool(self, *args):
        subprocess.run(['xdotool'] + list(args), env=self.session.env, check=True)

    def test_tree_names_roles_and_states(self):
        d = self.dialog()
        self.assertEqual(d.get_name(), 'Magnification')
        tree = [(c.get_role_name(), c.get_name()) for c in children(d)]
        self.assertEqual(tree, [
            ('label', 'Telescope focal length (mm):'), ('text', 'Telescope focal length (mm):'),
            ('label', 'Eyepiece focal length (mm):'), ('text', 'Eyepiece focal length (mm):'),
            ('push button', 'Calculate'), ('label', 'Result:'), ('text', 'Result:'), ('label', 'X'),
            ('push button', 'Exit calculator')])
        S = self.client.Atspi.StateType
        field = self.control('Telescope focal length (mm):', 'text')
        for s in (S.EDITABLE, S.FOCUSABLE, S.SENSITIVE, S.SHOWING):
            self.assertTrue(states(field).contains(s), s)
        self.assertTrue(states(self.control('Calculate', 'push button')).contains(S.FOCUSABLE))
        self.assertFalse(states(self.control('Result:', 'label')).contains(S.FOCUSABLE))
        self.assertEqual(self.control('Calculate', 'push button').get_action_name(0), 'click')
        # The field points at the text that names it.
        relations = {r.get_relation_type(): r.get_target(0) for r in field.get_relation_set()}
        label = relations[self.client.Atspi.RelationType.LABELLED_BY]
        self.assertEqual((label.get_role_name(), label.get_text(0, -1)), ('label', 'Telescope focal length (mm):'))

    def test_fields_set_through_editable_text_and_calculate_through_action(self):
        self.control('Telescope focal length (mm):', 'text').set_text_contents('1000')
        self.control('Eyepiece focal length (mm):', 'text').set_text_contents('25')
        self.assertEqual(self.control('Eyepiece focal length (mm):', 'text').get_text(0, -1), '25')
        self.control('Calculate', 'push button').do_action(0)
        result = self.control('Result:', 'text')
        self.client.wait(lambda: result.get_text(0, -1) == '40', 'the result 40')
        self.assertEqual(result.get_character_count(), 2)

    def test_focus_events_follow_tab(self):
        self.client.wait(lambda: self.focused() == ('Telescope focal length (mm):', 'text'), 'the first field focused')
        window = subprocess.run(['xdotool', 'search', '--sync', '--name', '^Magnification$'], env=self.session.env,
                                check=True, capture_output=True, text=True).stdout.split()[0]
        self.xdotool('windowfocus', '--sync', window)
        wanted = [('Eyepiece focal length (mm):', 'text'), ('Calculate', 'push button'), ('Result:', 'text')]
        for name_role in wanted:
            self.client.events.clear()

            def told():
                return any(e.type == 'object:state-changed:focused' and e.detail1 == 1 and
                           (e.source.get_name(), e.source.get_role_name()) == name_role for e in self.client.events)
            self.xdotool('key', 'Tab')
            self.client.wait(told, 'a focus event on %r' % (name_role,))
            self.assertEqual(self.focused(), name_role)

    def test_typing_tells_each_character_and_the_caret(self):
        self.client.wait(lambda: self.focused() == ('Telescope focal length (mm):', 'text'), 'the first field focused')
        window = subprocess.run(['xdotool', 'search', '--sync', '--name', '^Magnification$'], env=self.session.env,
                                check=True, capture_output=True, text=True).stdout.split()[0]
        self.xdotool('windowfocus', '--sync', window)
        field = self.control('Telescope focal length (mm):', 'text')
        self.client.events.clear()
        self.xdotool('type', '12')
        self.client.wait(lambda: field.get_text(0, -1) == '12', 'the typed text')

        def told(kind):
            return [(e.detail1, e.detail2, e.any_data) for e in self.client.events
                    if e.type.startswith('object:text-changed:' + kind) and e.source.get_name() == field.get_name()
                    and e.source.get_role_name() == 'text']
        self.client.wait(lambda: len(told('insert')) == 2, 'two insertions')
        self.assertEqual(told('insert'), [(0, 1, '1'), (1, 1, '2')])
        self.assertEqual(told('delete'), [])
        self.assertEqual(field.get_caret_offset(), 2)
        self.client.events.clear()
        self.xdotool('key', 'Left')
        self.client.wait(lambda: any(e.type == 'object:text-caret-moved' and e.detail1 == 1
                                     for e in self.client.events), 'the caret moved left')
        self.assertEqual(field.get_caret_offset(), 1)

    def test_zero_message_is_an_alert_with_readable_text(self):
        self.control('Telescope focal length (mm):', 'text').set_text_contents('1000')
        self.control('Eyepiece focal length (mm):', 'text').set_text_contents('0')
        self.control('Calculate', 'push button').do_action(0)

        def alert():
            for w in children(self.app()) if self.app() else []:
                if w is not None and w.get_role_name() == 'alert':
                    return w
            return None
        self.client.wait(lambda: alert() is not None, 'the message box onto the bus')
        box = alert()
        self.assertEqual(box.get_name(), 'Error')
        self.assertEqual(box.get_description(), '')  # the text is its label's alone
        label, ok = children(box)
        self.assertEqual(label.get_role_name(), 'label')
        self.assertEqual(label.get_text(0, -1), 'Enter a number above zero.')
        self.assertEqual((ok.get_role_name(), ok.get_name()), ('push button', 'OK'))
        ok.do_action(0)
        self.client.wait(lambda: alert() is None, 'the message box closed')
        self.client.wait(lambda: self.focused() is not None, 'the focus back in the dialog')


if __name__ == '__main__':
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
