// Reads a BACnet/IP device with a published BACnet client and compares its
// object list, names, types and units with an EDE file.
//
//   node read_device.js --device 127.0.0.x:PORT --instance N --ede FILE.csv --bind 127.0.0.y
//
// Only the device's address is asked, unicast; nothing is broadcast. Prints one
// line per difference, then "N passed, N failed"; exits 0 when nothing differs.

'use strict';

const fs = require('fs');
const Bacnet = require('@bacnet-js/client').default;
const { ObjectType, PropertyIdentifier } = require('@bacnet-js/client');

const TYPES_WITH_UNITS = new Set([ObjectType.ANALOG_INPUT, ObjectType.POSITIVE_INTEGER_VALUE]);

function options() {
  const args = process.argv.slice(2);
  const take = (name) => {
    const at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.length) throw new Error(`${name} is required`);
    return args[at + 1];
  };
  return { device: take('--device'), instance: Number(take('--instance')), ede: take('--ede'), bind: take('--bind') };
}

// The object rows of an EDE file: keyname;device;name;type;instance;description;unit;
function edeObjects(file) {
  const lines = fs.readFileSync(file, 'latin1').split('\r\n');
  const objects = new Map();
  for (const line of lines.slice(7)) {
    if (!line) continue;
    const f = line.split(';');
    objects.set(`${f[3]}:${f[4]}`, { type: Number(f[3]), instance: Number(f[4]), name: f[2], unit: Number(f[6]) });
  }
  return objects;
}

function single(result) {
  if (!result || !result.values || result.values.length !== 1) throw new Error('not one value');
  return result.values[0].value;
}

async function objectList(client, receiver, device) {
  try {
    return (await client.readProperty(receiver, device, PropertyIdentifier.OBJECT_LIST)).values.map((v) => v.value);
  } catch (error) {
    // A list too long for one reply, from a device that does not segment, is read entry by entry.
    const count = single(await client.readProperty(receiver, device, PropertyIdentifier.OBJECT_LIST, { arrayIndex: 0 }));
    const list = [];
    for (let i = 1; i <= count; i++)
      list.push(single(await client.readProperty(receiver, device, PropertyIdentifier.OBJECT_LIST, { arrayIndex: i })));
    return list;
  }
}

async function main() {
  const o = options();
  const expected = edeObjects(o.ede);
  const client = new Bacnet({ interface: o.bind, port: 0, apduTimeout: 3000, broadcastAddress: o.bind });
  const receiver = { address: o.device };
  const device = { type: ObjectType.DEVICE, instance: o.instance };
  let passed = 0;
  let failed = 0;
  const check = (ok, what) => {
    if (ok) passed++;
    else {
      failed++;
      console.log(`differs: ${what}`);
    }
  };
  try {
    await new Promise((resolve) => setTimeout(resolve, 0));
    const list = (await objectList(client, receiver, device)).filter((id) => id.type !== ObjectType.DEVICE);
    check(list.length === expected.size, `object count ${list.length}, EDE ${expected.size}`);
    for (const id of list) {
      const key = `${id.type}:${id.instance}`;
      const row = expected.get(key);
      check(row !== undefined, `${key} is not in the EDE file`);
      if (!row) continue;
      const name = single(await client.readProperty(receiver, id, PropertyIdentifier.OBJECT_NAME));
      check(name === row.name, `${key} name "${name}", EDE "${row.name}"`);
      const type = single(await client.readProperty(receiver, id, PropertyIdentifier.OBJECT_TYPE));
      check(type === row.type, `${key} object-type ${type}`);
      if (TYPES_WITH_UNITS.has(id.type)) {
        const unit = single(await client.readProperty(receiver, id, PropertyIdentifier.UNITS));
        check(unit === row.unit, `${key} units ${unit}, EDE ${row.unit}`);
      }
    }
  } catch (error) {
    failed++;
    console.log(`the client could not read the device: ${error.message}`);
  } finally {
    client.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

main();
