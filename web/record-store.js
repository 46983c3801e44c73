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

  async function open(name = kPlayer) {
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
  function save(db, files) {
    return new Promise((resolve, reject) => {
      const tx = db.transaction(kStore, 'readwrite', { durability: 'strict' });
      tx.objectStore(kStore).put({ files, savedAt: Date.now() }, kKey);
      tx.oncomplete = () => resolve();
      tx.onabort = tx.onerror = () => reject(tx.error || new Error('the record was not saved'));
    });
  }

  return { open, load, save, kPlayer, kSetUp };
})();
