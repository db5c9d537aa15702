"""A Wayland client spoken on the compositor's socket by hand, for the input the tests send (the wire
format: each message its object, its size and opcode, then its arguments)."""

import socket
import struct


class WaylandWire:
    def __init__(self, path, interface, version):
        """Connected to the compositor at `path`, with its global `interface` bound as self.bound."""
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.last_id = 1  # the display
        self.received = b""
        registry = self.new_id()
        self.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        offered = {}
        for sender, opcode, body in self.roundtrip():
            if sender == registry and opcode == 0:  # wl_registry.global
                name, = struct.unpack_from("<I", body)
                offered_interface, end = self.unpack_string(body, 4)
                offered[offered_interface] = (name, struct.unpack_from("<I", body, end)[0])
        name, offered_version = offered[interface]
        self.bound = self.new_id()
        self.send(registry, 0, struct.pack("<I", name) + self.pack_string(interface)
                  + struct.pack("<II", min(offered_version, version), self.bound))  # wl_registry.bind

    def new_id(self):
        self.last_id += 1
        return self.last_id

    @staticmethod
    def pack_string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    @staticmethod
    def unpack_string(body, offset):
        length, = struct.unpack_from("<I", body, offset)
        return body[offset + 4:offset + 3 + length].decode(), offset + 4 + length + (-length % 4)

    def send(self, sender, opcode, body=b""):
        self.socket.sendall(struct.pack("<II", sender, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        """The events that came before the compositor answered a sync: it has handled every request by then."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            while len(self.received) < 8 or len(self.received) < struct.unpack_from("<I", self.received, 4)[0] >> 16:
                data = self.socket.recv(65536)
                if not data:
                    raise ConnectionError("the compositor closed the tests' input connection")
                self.received += data
            sender, word = struct.unpack_from("<II", self.received)
            body, self.received = self.received[8:word >> 16], self.received[word >> 16:]
            if sender == 1 and word & 0xFFFF == 0:  # wl_display.error
                raise ConnectionError("the compositor refused a request: " + self.unpack_string(body, 8)[0])
            if sender == callback:
                return
            yield sender, word & 0xFFFF, body

    def close(self):
        self.socket.close()
