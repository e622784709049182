// SPDX-License-Identifier: GPL-2.0-or-later
// fsync on drive C writes what changed to the browser's storage and waits
// for it (page/drive.js): a file's own fsync writes that file, the folder's
// fsync the folder's changes. The toolchain's own version reports a failed
// write as success; here a full storage is ENOSPC (disk full) and any other
// refusal EACCES (write protected), failures the person can answer, so that
// a save that did not reach the storage is never taken for one that did.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return Asyncify.handleSleep(function (wakeUp) {
      var path;
      try {
        path = FS.getPath(SYSCALLS.getStreamFromFD(fd).node);
      } catch (error) {
        wakeUp(error.errno || {{{ cDefine('EBADF') }}});
        return;
      }
      Module.page.syncDrive(path).then(function () { wakeUp(0); }, function (error) {
        wakeUp(Module.page.storageFull(error) ? {{{ cDefine('ENOSPC') }}}
                                              : {{{ cDefine('EACCES') }}});
      });
    });
  },
});
