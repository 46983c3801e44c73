// The saved record and the bonus log kept in the browser's IndexedDB, with the promise a save
// on disk keeps: a save is whole or not at all. Both files are written together as one new
// record in one transaction, which either completes or leaves the old record as it was.
'use strict';

const RecordStore = (() => {
  // The player's record; a run set up by the page's address keeps its own apart (page.js).
  const kPlayer = 'velmorantix';
  const kSetUp = 'velmorantix-set-up';
  const kStore = 'record';
  const kKey = 'files';

  function request(req) {
    return new Promise((resolve, reject) => {
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  // Fails where the browser gives the page no IndexedDB (some private modes, storage disabled).
  async function open(name = kPlayer) {
    if (!globalThis.indexedDB) throw new Error('IndexedDB is not available');
    const req = indexedDB.open(name, 1);
    req.onupgradeneeded = () => req.result.createObjectStore(kStore);
    return request(req);
  }

  // The files last saved, by name ({} before the first save).
  async function load(db) {
    const tx = db.transaction(kStore, 'readonly');
    const record = await request(tx.objectStore(kStore).get(kKey));
    return record ? record.files : {};
  }

  // Replaces the record by `files` (name to bytes); resolves once the transaction has completed.
  // A put that throws aborts the transaction, so nothing of the new record is written.
  function save(db, files) {
    return new Promise((resolve, reject) => {
      const tx = db.transaction(kStore, 'readwrite', { durability: 'strict' });
      tx.oncomplete = () => resolve();
      tx.onabort = tx.onerror = () => reject(tx.error || new Error('the record was not saved'));
      try {
        tx.objectStore(kStore).put({ files, savedAt: Date.now() }, kKey);
      } catch (e) {
        reject(e);
        try { tx.abort(); } catch (ignored) { /* already finished */ }
      }
    });
  }

  // Why a save failed, in plain English, and its kind: "full" when the browser's storage for
  // the page is full, "failed" otherwise; or, `opening` the store, "none": no storage at all.
  function problemOf(error, opening = false) {
    const name = (error && error.name) || '';
    const detail = name && name !== 'Error' ? name : String((error && error.message) || error);
    if (opening) return { kind: 'none', reason: `this browser gives the page no storage (${detail})` };
    if (name === 'QuotaExceededError') {
      return { kind: 'full', reason: `the browser's storage for this page is full (${detail})` };
    }
    return { kind: 'failed', reason: `the browser could not store it (${detail})` };
  }

  return { open, load, save, problemOf, kPlayer, kSetUp };
})();
