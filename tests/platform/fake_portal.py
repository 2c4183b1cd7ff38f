#!/usr/bin/python3
"""A stand-in for the desktop's settings portal on the session bus of a test:
answers org.freedesktop.appearance color-scheme and contrast.
   fake_portal.py <color-scheme> <contrast> <mode>
mode: current (ReadOne and Read), old (Read only, the value in two
variants), silent (never answers). Prints "ready" once it owns its name."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

colour, contrast, mode = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
SETTINGS = 'org.freedesktop.portal.Settings'


def value(namespace, key):
    if namespace == 'org.freedesktop.appearance' and key in ('color-scheme', 'contrast'):
        return dbus.UInt32(colour if key == 'color-scheme' else contrast)
    raise dbus.exceptions.DBusException('no such setting', name='org.freedesktop.portal.Error.NotFound')


class Settings(dbus.service.Object):
    @dbus.service.method(SETTINGS, in_signature='ss', out_signature='v', async_callbacks=('reply', 'fail'))
    def ReadOne(self, namespace, key, reply, fail):
        if mode == 'silent':
            return
        if mode == 'old':
            fail(dbus.exceptions.DBusException('no ReadOne', name='org.freedesktop.DBus.Error.UnknownMethod'))
            return
        reply(value(namespace, key))

    @dbus.service.method(SETTINGS, in_signature='ss', out_signature='v', async_callbacks=('reply', 'fail'))
    def Read(self, namespace, key, reply, fail):
        if mode == 'silent':
            return
        v = value(namespace, key)
        reply(dbus.UInt32(int(v), variant_level=2) if mode == 'old' else v)


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName('org.freedesktop.portal.Desktop', bus)
portal = Settings(bus, '/org/freedesktop/portal/desktop')
print('ready', flush=True)
GLib.MainLoop().run()
