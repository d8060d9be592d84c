# The simulated internet of the namespace tests, sourced by each of them; the one place where
# the addresses of those namespaces are named. Every test runs inside a network namespace and a
# mount namespace of its own (netns_sandbox), checks first that the namespace has no way out,
# builds its nodes as further namespaces that start empty and are joined only by virtual cables
# made here, and stops every daemon it started by its process id when it ends, also when it
# fails.
#
#   home A   host A  192.168.1.2 -- router A (UPnP IGD and NAT-PMP, cone NAT)   11.0.0.1 --+
#   home B   guest B 192.168.2.2 -- router B (symmetric NAT, no UPnP)           11.0.0.2 --+-- the
#   home C   host C  192.168.3.2 -- router C (UPnP IGD and NAT-PMP) 100.64.0.2             |  public
#                                   -- the provider's carrier-grade NAT         11.0.0.3 --+  segment
#
# netns_build_ice adds, for the tests of the ways through NATs:
#   home D   guest D 192.168.4.2 -- router D (cone NAT, no UPnP)                11.0.0.4 --+
#   home E   guest E 192.168.5.2 -- router E (symmetric NAT, UPnP IGD and NAT-PMP) 11.0.0.5 --+
#   the relay: coturn, STUN and TURN on UDP port 3478                           11.0.0.9 --+
#   far host 10.77.0.1 ====== a wire with a delay each way (delay_wire.py) ====== far guest 10.77.0.2
#                                                         (10.77.0.3 once its address changes)
#
# The public segment is a bridge in a node of its own, where a capture sees every packet between
# the homes. Its addresses must be ones miniupnpd takes for public (it refuses private and
# reserved ones); they exist only inside these namespaces. Routers drop unsolicited packets from
# outside to themselves, as home routers do.

NETNS_PUBLIC_PREFIX=24
NETNS_ROUTER_A_WAN=11.0.0.1
NETNS_ROUTER_B_WAN=11.0.0.2
NETNS_CARRIER_WAN=11.0.0.3
NETNS_CARRIER_INSIDE=100.64.0.1
NETNS_ROUTER_C_WAN=100.64.0.2
NETNS_CARRIER_PREFIX=24
NETNS_HOME_PREFIX=24
NETNS_ROUTER_A_LAN=192.168.1.1
NETNS_HOST_A=192.168.1.2
NETNS_HOME_A=192.168.1.0/24
NETNS_ROUTER_B_LAN=192.168.2.1
NETNS_GUEST_B=192.168.2.2
NETNS_ROUTER_C_LAN=192.168.3.1
NETNS_HOST_C=192.168.3.2
NETNS_HOME_C=192.168.3.0/24
NETNS_ROUTER_D_WAN=11.0.0.4
NETNS_ROUTER_D_LAN=192.168.4.1
NETNS_GUEST_D=192.168.4.2
NETNS_ROUTER_E_WAN=11.0.0.5
NETNS_ROUTER_E_LAN=192.168.5.1
NETNS_GUEST_E=192.168.5.2
NETNS_HOME_E=192.168.5.0/24
NETNS_RELAY_ADDRESS=11.0.0.9
NETNS_RELAY_PORT=3478
NETNS_RELAY_USER=zoruka
NETNS_RELAY_PASSWORD=relay-for-tests

NETNS_FAR_HOST=10.77.0.1
NETNS_FAR_GUEST=10.77.0.2
NETNS_FAR_GUEST_MOVED=10.77.0.3
NETNS_FAR_PREFIX=24

# The nodes, by role; each is a network namespace of that name inside the sandbox.
NETNS_INTERNET=zk-internet
NETNS_HOME_A_HOST=zk-host-a
NETNS_HOME_A_ROUTER=zk-router-a
NETNS_HOME_B_GUEST=zk-guest-b
NETNS_HOME_B_ROUTER=zk-router-b
NETNS_HOME_C_HOST=zk-host-c
NETNS_HOME_C_ROUTER=zk-router-c
NETNS_CARRIER=zk-carrier
NETNS_HOME_D_GUEST=zk-guest-d
NETNS_HOME_D_ROUTER=zk-router-d
NETNS_HOME_E_GUEST=zk-guest-e
NETNS_HOME_E_ROUTER=zk-router-e
NETNS_RELAY=zk-relay
NETNS_FAR_HOST_NODE=zk-far-host
NETNS_FAR_GUEST_NODE=zk-far-guest

NETNS_NODES=()
NETNS_PIDS=()

# netns_sandbox "$@": runs the calling script again inside a network and a mount namespace of its
# own, or exits 77 (skipped) saying why when namespaces cannot be made here.
netns_sandbox() {
  if [ -n "${ZORUKA_NETNS_SANDBOX:-}" ]; then
    netns_check_no_way_out
    # The namespaces' names live in this mount namespace alone.
    mkdir -p /run/netns
    mount -t tmpfs -o size=1m zoruka-netns /run/netns
    trap netns_cleanup EXIT
    return
  fi
  local tool
  for tool in unshare ip nft; do
    if ! command -v "$tool" > /dev/null; then
      echo "$tool is not installed: the namespace test is skipped"
      exit 77
    fi
  done
  if ! unshare --net --mount true 2> /dev/null; then
    echo "network namespaces cannot be made here (they need root): the namespace test is skipped"
    exit 77
  fi
  # One namespace test at a time on the machine, from this tree's suite or another's: though each
  # has namespaces of its own, tests run side by side were seen to miss their time bounds (the
  # renewed lease of router_port_mapping, a dialog's answer) where each alone held them. The lock
  # is held by the descriptor every process of the test inherits, and goes when the last ends.
  local lock_folder=/run/lock
  [ -w "$lock_folder" ] || lock_folder="${TMPDIR:-/tmp}"
  exec {netns_lock}> "$lock_folder/zoruka-netns-tests.lock"
  if ! flock -n "$netns_lock"; then
    echo "waiting for another namespace test to end"
    flock -w 600 "$netns_lock" || {
      echo "FAIL: another namespace test held the machine for 10 minutes"
      exit 1
    }
  fi
  exec env ZORUKA_NETNS_SANDBOX=1 unshare --net --mount --propagation private "$BASH" "$0" "$@"
}

# Stops the test when its own namespace could reach anything outside it: it must hold nothing
# but its loopback and have no route anywhere.
netns_check_no_way_out() {
  local links routes
  links="$(ip -o link show | awk -F': ' '{ print $2 }' | grep -vx lo || true)"
  routes="$( (ip -4 route show; ip -6 route show) 2> /dev/null | grep -v '^$' || true)"
  if [ -n "$links" ] || [ -n "$routes" ]; then
    echo "FAIL: the test's namespace has a way out; nothing is sent"
    echo "links: $links"
    echo "routes: $routes"
    exit 1
  fi
}

# Every node holds only its loopback and the virtual cables and bridge made here.
netns_check_nodes() {
  local node kinds
  for node in "${NETNS_NODES[@]}"; do
    kinds="$(ip -n "$node" -d -o link show | awk '
      { kind = "other" }
      / veth / { kind = "veth" } / bridge / { kind = "bridge" } / tun type tap / { kind = "tap" }
      /: lo: / { kind = "lo" }
      { print kind }' | sort -u | grep -vxE 'lo|veth|bridge|tap' || true)"
    if [ -n "$kinds" ]; then
      echo "FAIL: node $node holds a link that was not made here; nothing is sent"
      ip -n "$node" -d -o link show
      exit 1
    fi
  done
}

netns_node() {  # netns_node <name>
  ip netns add "$1"
  ip -n "$1" link set lo up
  NETNS_NODES+=("$1")
}

# netns_cable <node> <interface> <address/prefix|-> <node> <interface> <address/prefix|->
netns_cable() {
  ip link add "$2" netns "$1" type veth peer name "$5" netns "$4"
  [ "$3" = - ] || ip -n "$1" addr add "$3" dev "$2"
  [ "$6" = - ] || ip -n "$4" addr add "$6" dev "$5"
  ip -n "$1" link set "$2" up
  ip -n "$4" link set "$5" up
}

# netns_daemon <node> <log> <command...>: starts a daemon in a node, kept by its process id
# for netns_cleanup; sets NETNS_STARTED. It reads what the caller's standard input is (a job
# started with & would otherwise read nothing).
netns_daemon() {
  local node="$1" log="$2"
  shift 2
  ip netns exec "$node" "$@" <&0 > "$log" 2>&1 &
  NETNS_STARTED=$!
  NETNS_PIDS+=("$NETNS_STARTED")
}

# netns_stop <pid>: asks a daemon to end, then makes it.
netns_stop() {
  local pid="$1" i
  kill -TERM "$pid" 2> /dev/null || return 0
  for i in $(seq 1 30); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
}

netns_cleanup() {
  local pid node
  for pid in "${NETNS_PIDS[@]}"; do
    netns_stop "$pid"
  done
  for node in "${NETNS_NODES[@]}"; do
    ip netns del "$node" 2> /dev/null || true
  done
  umount /run/netns 2> /dev/null || true
  [ -z "${NETNS_WORK:-}" ] || rm -rf "$NETNS_WORK"
}

# netns_router <node> <symmetric: yes|no>: forwarding, NAT out of "wan", nothing unsolicited in
# from outside but what miniupnpd opens. miniupnpd's chains are the empty ones named here.
netns_router() {
  local random=""
  [ "$2" = yes ] && random=" random"
  ip netns exec "$1" sysctl -q -w net.ipv4.ip_forward=1
  ip netns exec "$1" nft -f - << EOF
table inet zoruka_filter {
  chain input {
    type filter hook input priority 0; policy accept;
    iifname "wan" ct state established,related accept
    iifname "wan" drop
  }
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "lan" oifname "wan" accept
    jump miniupnpd
  }
  chain miniupnpd {
  }
}
table inet zoruka_nat {
  chain prerouting {
    type nat hook prerouting priority -100; policy accept;
    jump prerouting_miniupnpd
  }
  chain prerouting_miniupnpd {
  }
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    jump postrouting_miniupnpd
    oifname "wan" masquerade$random
  }
  chain postrouting_miniupnpd {
  }
}
EOF
}

# netns_forwards <router> [port]: 0 when miniupnpd's rules on the router forward the port (any
# port when none is given). A listing that fails is tried again a bounded number of times and
# never reads as a port open or closed; one that keeps failing fails the test.
netns_forwards() {
  local rules="" try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    if rules=$(ip netns exec "$1" nft list chain inet zoruka_nat prerouting_miniupnpd 2>&1); then
      grep -q "dport ${2:-[0-9][0-9]*} " <<< "$rules"
      return
    fi
    echo "note: listing the rules of $1 failed (try $try): ${rules%%$'\n'*}" >&2
    sleep 0.2
  done
  echo "FAIL: the rules of $1 could not be listed"
  exit 1
}

# netns_forwards_within <router> <port> <seconds>: 0 once the router forwards the port, within
# the time. Its rule has been seen listed only a moment after the router answered, and a renewal
# puts the rule in again.
netns_forwards_within() {
  local deadline=$((SECONDS + $3))
  until netns_forwards "$1" "$2"; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# netns_miniupnpd <node> <home network> <work folder>: UPnP IGD and NAT-PMP on the router's
# "lan", mapping for that network only; sets NETNS_STARTED.
netns_miniupnpd() {
  local conf="$3/$1-miniupnpd.conf"
  cat > "$conf" << EOF
ext_ifname=wan
listening_ip=lan
http_port=0
enable_natpmp=yes
enable_upnp=yes
secure_mode=yes
system_uptime=yes
notify_interval=60
clean_ruleset_interval=1
lease_file=$3/$1-leases
uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b
upnp_table_name=zoruka_filter
upnp_nat_table_name=zoruka_nat
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 $2 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
EOF
  netns_daemon "$1" "$3/$1-miniupnpd.log" miniupnpd -d -f "$conf" -P "$3/$1-miniupnpd.pid"
}

# netns_build <work folder>: the three homes, the carrier and the public segment, checked, with
# miniupnpd on routers A and C.
netns_build() {
  local work="$1" node
  for node in "$NETNS_INTERNET" "$NETNS_HOME_A_HOST" "$NETNS_HOME_A_ROUTER" "$NETNS_HOME_B_GUEST" \
    "$NETNS_HOME_B_ROUTER" "$NETNS_HOME_C_HOST" "$NETNS_HOME_C_ROUTER" "$NETNS_CARRIER"; do
    netns_node "$node"
  done
  ip -n "$NETNS_INTERNET" link add public type bridge
  ip -n "$NETNS_INTERNET" link set public up
  local router port
  for router in "$NETNS_HOME_A_ROUTER/$NETNS_ROUTER_A_WAN" "$NETNS_HOME_B_ROUTER/$NETNS_ROUTER_B_WAN" \
    "$NETNS_CARRIER/$NETNS_CARRIER_WAN"; do
    port="${router%%/*}"
    port="p-${port#zk-}"
    netns_cable "$NETNS_INTERNET" "$port" - "${router%%/*}" wan "${router#*/}/$NETNS_PUBLIC_PREFIX"
    ip -n "$NETNS_INTERNET" link set "$port" master public
  done
  netns_cable "$NETNS_HOME_A_ROUTER" lan "$NETNS_ROUTER_A_LAN/$NETNS_HOME_PREFIX" \
    "$NETNS_HOME_A_HOST" eth0 "$NETNS_HOST_A/$NETNS_HOME_PREFIX"
  netns_cable "$NETNS_HOME_B_ROUTER" lan "$NETNS_ROUTER_B_LAN/$NETNS_HOME_PREFIX" \
    "$NETNS_HOME_B_GUEST" eth0 "$NETNS_GUEST_B/$NETNS_HOME_PREFIX"
  netns_cable "$NETNS_CARRIER" lan "$NETNS_CARRIER_INSIDE/$NETNS_CARRIER_PREFIX" \
    "$NETNS_HOME_C_ROUTER" wan "$NETNS_ROUTER_C_WAN/$NETNS_CARRIER_PREFIX"
  netns_cable "$NETNS_HOME_C_ROUTER" lan "$NETNS_ROUTER_C_LAN/$NETNS_HOME_PREFIX" \
    "$NETNS_HOME_C_HOST" eth0 "$NETNS_HOST_C/$NETNS_HOME_PREFIX"
  ip -n "$NETNS_HOME_A_HOST" route add default via "$NETNS_ROUTER_A_LAN"
  ip -n "$NETNS_HOME_B_GUEST" route add default via "$NETNS_ROUTER_B_LAN"
  ip -n "$NETNS_HOME_C_HOST" route add default via "$NETNS_ROUTER_C_LAN"
  ip -n "$NETNS_HOME_C_ROUTER" route add default via "$NETNS_CARRIER_INSIDE"
  netns_check_nodes
  netns_router "$NETNS_HOME_A_ROUTER" no
  netns_router "$NETNS_HOME_B_ROUTER" yes
  netns_router "$NETNS_HOME_C_ROUTER" no
  netns_router "$NETNS_CARRIER" no
  netns_miniupnpd "$NETNS_HOME_A_ROUTER" "$NETNS_HOME_A" "$work"
  netns_miniupnpd "$NETNS_HOME_C_ROUTER" "$NETNS_HOME_C" "$work"
}

# netns_far_link <milliseconds each way> <lifetime in seconds> <work folder>: the far host and
# the far guest, each with an "eth0" on the two ends of a wire that carries every frame after
# that delay, checked. The wire is a daemon of this namespace, which its lifetime also ends.
netns_far_link() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  netns_node "$NETNS_FAR_HOST_NODE"
  netns_node "$NETNS_FAR_GUEST_NODE"
  "$here/delay_wire.py" zk-wire-host zk-wire-guest "$1" "$2" > "$3/delay-wire.log" 2>&1 &
  NETNS_PIDS+=("$!")
  netns_wait_for "$3/delay-wire.log" "^ready" 10 ||
    { echo "FAIL: the delay wire did not start"; cat "$3/delay-wire.log"; exit 1; }
  ip link set zk-wire-host netns "$NETNS_FAR_HOST_NODE" name eth0
  ip link set zk-wire-guest netns "$NETNS_FAR_GUEST_NODE" name eth0
  ip -n "$NETNS_FAR_HOST_NODE" addr add "$NETNS_FAR_HOST/$NETNS_FAR_PREFIX" dev eth0
  ip -n "$NETNS_FAR_GUEST_NODE" addr add "$NETNS_FAR_GUEST/$NETNS_FAR_PREFIX" dev eth0
  ip -n "$NETNS_FAR_HOST_NODE" link set eth0 up
  ip -n "$NETNS_FAR_GUEST_NODE" link set eth0 up
  netns_check_nodes
  netns_check_no_way_out
}

# netns_far_cut <node> <in|out|both> <other address>: the node stops hearing, sending or both
# to the other address; netns_far_mend <node> ends it. Made with nftables in the node, as a
# link that drops everything does.
netns_far_cut() {
  local rules=""
  [ "$2" = out ] || rules+="chain input { type filter hook input priority 0; ip saddr $3 drop; }"$'\n'
  [ "$2" = in ] || rules+="chain output { type filter hook output priority 0; ip daddr $3 drop; }"$'\n'
  ip netns exec "$1" nft -f - <<< "table ip zoruka_cut {"$'\n'"$rules}"
}
netns_far_mend() {
  ip netns exec "$1" nft delete table ip zoruka_cut 2> /dev/null || true
}

# netns_far_reset <node> <other address>: every connection of the node with the other address
# is aborted with a reset, as a router that forgets its connections does.
netns_far_reset() {
  ip netns exec "$1" ss -t -4 -K state established dst "$2" > /dev/null
}

# netns_far_move_guest: the far guest's address changes, as a laptop's does on another Wi-Fi;
# what it had open on the old one is silent from then on.
netns_far_move_guest() {
  # The old one goes first: with it, as the first of its network, would go any other.
  ip -n "$NETNS_FAR_GUEST_NODE" addr del "$NETNS_FAR_GUEST/$NETNS_FAR_PREFIX" dev eth0
  ip -n "$NETNS_FAR_GUEST_NODE" addr add "$NETNS_FAR_GUEST_MOVED/$NETNS_FAR_PREFIX" dev eth0
}

# netns_wait_for <file> <text> <seconds>: 0 once the file holds the text.
netns_wait_for() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    grep -q -- "$2" "$1" 2> /dev/null && return 0
    sleep 0.05
  done
  return 1
}

# netns_home <router node> <host node> <router WAN> <router LAN> <host> <symmetric: yes|no>: one
# more home on the public segment, behind its router.
netns_home() {
  local port="p-${1#zk-}"
  netns_node "$1"
  netns_node "$2"
  netns_cable "$NETNS_INTERNET" "$port" - "$1" wan "$3/$NETNS_PUBLIC_PREFIX"
  ip -n "$NETNS_INTERNET" link set "$port" master public
  netns_cable "$1" lan "$4/$NETNS_HOME_PREFIX" "$2" eth0 "$5/$NETNS_HOME_PREFIX"
  ip -n "$2" route add default via "$4"
  netns_router "$1" "$6"
}

# netns_build_ice <work folder>: after netns_build, homes D and E and the relay, checked, with
# miniupnpd on router E and coturn running; sets NETNS_RELAY_LOG.
netns_build_ice() {
  local work="$1"
  netns_home "$NETNS_HOME_D_ROUTER" "$NETNS_HOME_D_GUEST" "$NETNS_ROUTER_D_WAN" \
    "$NETNS_ROUTER_D_LAN" "$NETNS_GUEST_D" no
  netns_home "$NETNS_HOME_E_ROUTER" "$NETNS_HOME_E_GUEST" "$NETNS_ROUTER_E_WAN" \
    "$NETNS_ROUTER_E_LAN" "$NETNS_GUEST_E" yes
  netns_miniupnpd "$NETNS_HOME_E_ROUTER" "$NETNS_HOME_E" "$work"
  netns_node "$NETNS_RELAY"
  netns_cable "$NETNS_INTERNET" p-relay - "$NETNS_RELAY" wan "$NETNS_RELAY_ADDRESS/$NETNS_PUBLIC_PREFIX"
  ip -n "$NETNS_INTERNET" link set p-relay master public
  netns_check_nodes
  NETNS_RELAY_LOG="$work/coturn.log"
  # No configuration file, database or listener but the one UDP and TCP port on the public
  # segment; two threads and a quota of allocations, as a relay someone runs for a club would
  # have.
  netns_daemon "$NETNS_RELAY" "$NETNS_RELAY_LOG" turnserver -n --listening-ip="$NETNS_RELAY_ADDRESS" \
    --relay-ip="$NETNS_RELAY_ADDRESS" --listening-port="$NETNS_RELAY_PORT" --lt-cred-mech \
    --user="$NETNS_RELAY_USER:$NETNS_RELAY_PASSWORD" --realm=zoruka.test --no-tls --no-dtls \
    --no-cli --no-rfc5780 --fingerprint --log-file=stdout --simple-log --verbose \
    --pidfile="$work/coturn.pid" --userdb="$work/coturn.db" --min-port=49152 --max-port=49407 \
    --relay-threads=2 --user-quota=16 --total-quota=64 \
    --denied-peer-ip=192.168.0.0-192.168.255.255 \
    --denied-peer-ip=100.64.0.0-100.127.255.255
}
