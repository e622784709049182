// SPDX-License-Identifier: GPL-2.0-or-later
// Drive C in the browser's storage (IndexedDB), kept file by file. The
// program sees the drive as a folder in memory; this keeps the folder and
// the storage in step without losing what another tab of the same page
// saved meanwhile:
// - a save writes only the files this tab changed, and deletes only the
//   files this tab removed, and only if no other tab replaced them since;
// - before the program scans the folder (a listing, or a name looked up to
//   load or save) the storage is read afresh, so a file another tab saved is
//   there and one it deleted is gone;
// - each save is told to the other tabs, which read the storage again.
// A full storage fails with the browser's QuotaExceededError; any other
// refusal (site data blocked, no IndexedDB at all) with the error as it
// came. The records are those the page has always kept: key "/drive/NAME",
// value { timestamp, mode, contents }.
'use strict';

function makeDriveStore(folder) {
  const STORE = 'FILE_DATA';
  const VERSION = 21;
  const OPEN_PATIENCE_MS = 5000;
  const channel = typeof BroadcastChannel === 'function'
    ? new BroadcastChannel('zadiriz-drive' + folder) : null;
  // What this tab last knew the storage to hold: name -> time of change.
  const known = new Map();
  let opening = null;
  let chain = Promise.resolve();
  let persistAsked = false;

  // One storage step at a time, in the order asked.
  function queue(step) {
    const next = chain.then(step);
    chain = next.catch(() => {});
    return next;
  }

  function open() {
    if (opening) return opening;
    opening = new Promise((resolve, reject) => {
      let settled = false;
      const refuse = (error) => {
        settled = true;
        clearTimeout(patience);
        reject(error);
      };
      // An open another tab blocks (it holds an older version and does not
      // let go), or one the browser never answers, is a refusal: the
      // program must not wait for it.
      const request = indexedDB.open(folder, VERSION);
      const patience = setTimeout(() => refuse(new DOMException(
        'The storage did not answer.', 'TimeoutError')), OPEN_PATIENCE_MS);
      request.onblocked = () => refuse(new DOMException(
        'Another page holds the storage.', 'InvalidStateError'));
      request.onupgradeneeded = () => {
        const database = request.result;
        const store = database.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE) : database.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp');
      };
      request.onsuccess = () => {
        const database = request.result;
        // Too late: the step that asked has been told the storage refused.
        if (settled) {
          database.close();
          return;
        }
        clearTimeout(patience);
        database.onversionchange = () => { database.close(); opening = null; };
        resolve(database);
      };
      request.onerror = () => refuse(request.error);
    });
    // A refusal now may be lifted later: the next step asks again.
    opening.catch(() => { opening = null; });
    return opening;
  }

  // Runs `work(store)` in one transaction; resolves with what it set as
  // `outcome.value` once the transaction is complete. A transaction the
  // browser ends (a full quota ends it with `abort`) rejects.
  async function transact(mode, work) {
    const database = await open();
    return new Promise((resolve, reject) => {
      const outcome = { value: undefined };
      let transaction;
      try {
        transaction = database.transaction(STORE, mode);
      } catch (error) {
        opening = null;
        reject(error);
        return;
      }
      transaction.oncomplete = () => resolve(outcome.value);
      transaction.onabort = () =>
        reject(transaction.error || new DOMException('The storage gave up the write.', 'AbortError'));
      try {
        work(transaction.objectStore(STORE), outcome);
      } catch (error) {
        try { transaction.abort(); } catch { /* already ended */ }
        reject(error);
      }
    });
  }

  function key(name) { return folder + '/' + name; }
  // The file name a record's key stands for; null for the folder's own
  // record, anything deeper, and the half-written files of a save (their
  // names begin with a dot), which are never shown.
  function nameOf(storedKey) {
    if (typeof storedKey !== 'string' || !storedKey.startsWith(folder + '/')) return null;
    const name = storedKey.slice(folder.length + 1);
    return name === '' || name.includes('/') || name.startsWith('.') ? null : name;
  }
  function timeOf(date) { return date instanceof Date ? date.getTime() : Number(date); }

  function localFiles() {
    const files = new Map();
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const stat = FS.stat(key(name));
      if (FS.isFile(stat.mode)) files.set(name, stat.mtime.getTime());
    }
    return files;
  }

  function writeLocal(name, record) {
    FS.writeFile(key(name), record.contents);
    const time = timeOf(record.timestamp);
    FS.utime(key(name), time, time);
  }

  // Reads the storage and brings the folder up to date with it. With
  // `clean`, half-written files a closed tab left behind are removed.
  function refresh(clean = false) {
    return queue(() => transact(clean ? 'readwrite' : 'readonly', (store, outcome) => {
      const stored = new Map();
      const contents = new Map();
      const local = localFiles();
      const cursor = store.index('timestamp').openKeyCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (at) {
          const name = nameOf(at.primaryKey);
          if (name !== null) stored.set(name, timeOf(at.key));
          else if (clean && String(at.primaryKey).startsWith(folder + '/.'))
            store.delete(at.primaryKey);
          at.continue();
          return;
        }
        // Only what changed since this tab last looked is read whole.
        for (const [name, time] of stored) {
          if (known.get(name) === time && local.has(name)) continue;
          store.get(key(name)).onsuccess = (event) => {
            if (event.target.result) contents.set(name, event.target.result);
          };
        }
        outcome.value = { stored, contents };
      };
    })).then(({ stored, contents }) => {
      const local = localFiles();
      for (const [name, record] of contents) {
        if (!FS.isFile(record.mode)) continue;
        const time = timeOf(record.timestamp);
        const localTime = local.get(name);
        // A change of this tab's that the storage has not taken (it was
        // full) stands, unless the storage holds a later one.
        const changedHere = localTime !== undefined && localTime !== known.get(name);
        if (!changedHere || time > localTime) writeLocal(name, record);
        known.set(name, time);
      }
      for (const [name, time] of known) {
        if (stored.has(name) || name.startsWith('.')) continue;
        // Deleted by another tab: gone here too, unless changed here since.
        if (local.get(name) === time) FS.unlink(key(name));
        known.delete(name);
      }
    });
  }

  // Writes to the storage what changed here: the one file `name`, or with
  // null the whole folder (the files written and the files removed).
  function save(name) {
    return queue(async () => {
      const local = localFiles();
      const names = name === null ? [...local.keys()] : local.has(name) ? [name] : [];
      const changed = names.filter((file) => local.get(file) !== known.get(file));
      const removed = name === null ? [...known.keys()].filter((file) => !local.has(file)) : [];
      if (changed.length === 0 && removed.length === 0) return;
      await transact('readwrite', (store) => {
        for (const file of changed) {
          store.put({ timestamp: new Date(local.get(file)), mode: FS.stat(key(file)).mode,
                      contents: FS.readFile(key(file)) }, key(file));
        }
        for (const file of removed) {
          // Only the file this tab knew: another tab may have saved it anew.
          store.get(key(file)).onsuccess = (event) => {
            const record = event.target.result;
            if (record && timeOf(record.timestamp) === known.get(file)) store.delete(key(file));
          };
        }
      });
      for (const file of changed) known.set(file, local.get(file));
      for (const file of removed) known.delete(file);
      const shown = changed.filter((file) => !file.startsWith('.'));
      if (channel && (shown.length > 0 || removed.length > 0))
        channel.postMessage({ changed: shown, removed });
      // Saved pictures are worth keeping when the browser makes room.
      if (!persistAsked && shown.length > 0 && navigator.storage && navigator.storage.persist) {
        persistAsked = true;
        navigator.storage.persist().catch(() => {});
      }
    });
  }

  if (channel) channel.onmessage = () => { refresh().catch(() => {}); };

  return {
    // Fills the folder at start-up; rejects when the storage is refused.
    load: () => refresh(true),
    refresh,
    save,
    // Whether a failure is the storage being full rather than refused.
    isFull: (error) => !!error && (error.name === 'QuotaExceededError' || error.code === 22),
  };
}
