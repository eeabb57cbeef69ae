// The game folder the program runs in: the built-in demo, or the player's
// own, picked with the file picker or dropped on the page (files, or a
// folder). Only the three files the program reads are taken, matched
// without regard to case as DOS matches them.

export const BANK = 'zunko.-0';
export const SETTINGS = 'ZUNKO.CFG';
export const SCORES = 'ZUNKO.TOP';
const WANTED = [BANK, SETTINGS, SCORES];

// The name a file of the folder goes by, or null for one the program
// does not read.
function wantedName(name) {
  return WANTED.find((wanted) => wanted.toUpperCase() === name.toUpperCase()) || null;
}

// A short fingerprint of the bank, so that two folders of the same name
// but different games keep their files apart.
function fingerprint(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
  return (hash >>> 0).toString(16).padStart(8, '0');
}

async function fromFiles(name, list) {
  const files = {};
  for (const file of list) {
    const wanted = wantedName(file.name);
    if (wanted && !files[wanted]) files[wanted] = new Uint8Array(await file.arrayBuffer());
  }
  const bank = files[BANK] || new Uint8Array(0);
  return { name, files, key: `folder:${name}:${bank.length}:${fingerprint(bank)}` };
}

export async function demoFolder() {
  const files = {};
  await Promise.all(WANTED.map(async (wanted) => {
    const answer = await fetch(`demo/${wanted}`);
    if (!answer.ok) throw new Error(`the built-in demo's ${wanted} did not load (${answer.status})`);
    files[wanted] = new Uint8Array(await answer.arrayBuffer());
  }));
  return { name: 'the built-in demo', files, key: 'demo' };
}

// From the file picker: a folder chosen whole names its files under it.
export function pickedFolder(fileList) {
  const list = [...fileList];
  const path = list[0] && list[0].webkitRelativePath;
  return fromFiles(path ? path.split('/')[0] : 'your files', list.filter((f) => !f.webkitRelativePath
    || f.webkitRelativePath.split('/').length === 2));
}

function entryFile(entry) { return new Promise((resolve, reject) => entry.file(resolve, reject)); }

function folderEntries(entry) {
  const reader = entry.createReader();
  const all = [];
  return new Promise((resolve, reject) => {
    const more = () => reader.readEntries((batch) => {
      if (!batch.length) return resolve(all);
      all.push(...batch);
      more();
    }, reject);
    more();
  });
}

// From a drop: one folder, or loose files.
export async function droppedFolder(transfer) {
  const entries = [...(transfer.items || [])]
    .map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null)).filter(Boolean);
  const folder = entries.length === 1 && entries[0].isDirectory ? entries[0] : null;
  if (folder) {
    const files = await Promise.all((await folderEntries(folder)).filter((e) => e.isFile).map(entryFile));
    return fromFiles(folder.name, files);
  }
  return fromFiles('your files', [...transfer.files]);
}
