// The files the program leaves behind (ZUNKO.CFG, ZUNKO.TOP), kept in the
// browser's IndexedDB per game folder, so the credits a player spent stay
// spent across reloads, as they do on a disk.

const DATABASE = 'cont';
const STORE = 'folders';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

let opened = null;
function database() {
  if (!opened) {
    const r = indexedDB.open(DATABASE, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(STORE);
    opened = request(r);
  }
  return opened;
}

// { name: Uint8Array } as the program last left the folder, or null.
export async function loadKept(key) {
  const db = await database();
  return (await request(db.transaction(STORE).objectStore(STORE).get(key))) || null;
}

export async function keep(key, files) {
  const db = await database();
  const done = db.transaction(STORE, 'readwrite');
  done.objectStore(STORE).put(files, key);
  await new Promise((resolve, reject) => {
    done.oncomplete = resolve;
    done.onerror = () => reject(done.error);
  });
}

export async function forget(key) {
  const db = await database();
  const done = db.transaction(STORE, 'readwrite');
  done.objectStore(STORE).delete(key);
  await new Promise((resolve) => { done.oncomplete = resolve; });
}
