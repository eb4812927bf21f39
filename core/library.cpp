// libtovra_bridge is the bridge folder linked whole; its exports live in bridge/.
