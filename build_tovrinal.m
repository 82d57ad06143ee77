function build_tovrinal(outdir)
% BUILD_TOVRINAL  Builds the tovrinal plug-in with this host's own mex.
%
%   build_tovrinal          writes tovrinal.<mexext> into this file's folder
%   build_tovrinal(outdir)  writes it into the folder outdir (made if missing)
%
% Runs in GNU Octave and in MATLAB with its supported compilers (GCC on
% Linux, MinGW-w64 on Windows, Clang on macOS). The sources, and the flags of
% single sources, come from plugin_sources.txt, which the CMake build reads
% too. The plug-in depends on nothing but the C++ standard library.

root = fileparts(mfilename('fullpath'));
if nargin < 1
  outdir = root;
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end
octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if ~octave
  % The flags below are GCC's and Clang's; MATLAB's mex hands them to
  % neither Microsoft's compiler nor any other.
  cc = mex.getCompilerConfigurations('C++', 'Selected');
  if ~isempty(cc) && strcmp(cc(1).Manufacturer, 'Microsoft')
    error('build_tovrinal:compiler', ...
          'build_tovrinal needs MinGW-w64 on Windows; choose it with mex -setup C++ (now: %s)', cc(1).Name);
  end
end
[sources, ownflags] = readsources(root);

% The results depend on the first flags: no fused multiply-add, and SSE
% rather than x87 arithmetic on 32-bit x86, so that every operation rounds
% as written. Hidden symbols leave mexFunction and mexVersion, which the
% gateway marks, the only exports; on Windows its dllexport does that.
flags = {'-std=c++17', '-ffp-contract=off'};
if ~isempty(regexp(computer(), '^(i[3-6]86|GLNX86$|PCWIN$|MACI$)', 'once'))
  flags = [flags, {'-msse2', '-mfpmath=sse'}];
end
if ~ispc()
  flags = [flags, {'-fvisibility=hidden', '-fvisibility-inlines-hidden'}];
end

% Every mex call takes one set of flags for all its sources, so the sources
% with flags of their own are compiled first, set by set, into objects that
% the last call links; that call compiles all the other sources.
objdir = tempname();
mkdir(objdir);
here = cd(objdir);
cleanup = onCleanup(@() leave(here, objdir));
flagsets = cellfun(@(f) strjoin(f, ' '), ownflags, 'UniformOutput', false);
own = ~cellfun(@isempty, flagsets);
sets = unique(flagsets(own));
for k = 1:numel(sets)
  group = strcmp(flagsets, sets{k});
  args = compileargs(octave, root, [flags, ownflags{find(group, 1)}]);
  mex(args{:}, '-c', sources{group});
end
objects = arrayfun(@(f) f.name, [dir('*.o'); dir('*.obj')], 'UniformOutput', false);

target = fullfile(outdir, ['tovrinal.' mexext()]);
if octave
  output = {'-o', target};
else
  output = {'-outdir', outdir, '-output', 'tovrinal'};
end
clear('tovrinal');  % a loaded plug-in keeps its file open on Windows
args = compileargs(octave, root, flags);
mex(args{:}, sources{~own}, objects{:}, output{:});
fprintf('tovrinal plug-in written to %s\n', target);
end

% The list's sources as full paths, and each source's own flags.
function [sources, ownflags] = readsources(root)
lines = regexp(fileread(fullfile(root, 'plugin_sources.txt')), '\r?\n', 'split');
sources = {};
ownflags = {};
for k = 1:numel(lines)
  fields = regexp(strtrim(regexprep(lines{k}, '#.*', '')), '\s+', 'split');
  if ~isempty(fields{1})
    sources{end + 1} = fullfile(root, fields{1});
    ownflags{end + 1} = fields(2:end);
  end
end
% Objects are named after their sources, and those of one call share a folder.
[~, names] = cellfun(@fileparts, sources, 'UniformOutput', false);
if numel(unique(names)) < numel(names)
  error('build_tovrinal:sameName', 'two sources in plugin_sources.txt share a file name');
end
end

% The arguments of a mex call that compiles with these compiler flags.
% Octave's mex passes options it does not know to the compiler, each with
% the next argument unless that starts with '-': so -I, which it knows,
% follows them. MATLAB's mex takes them added to its own CXXFLAGS, and
% builds against the C Matrix API with separate real and imaginary parts,
% whose mxGetPr the gateway calls.
function args = compileargs(octave, root, flags)
if octave
  args = [flags, {['-I' root]}];
else
  args = {'-R2017b', ['-I' root], ['CXXFLAGS=$CXXFLAGS ' strjoin(flags, ' ')]};
end
end

% Back to the caller's folder, and the objects' folder removed.
function leave(here, objdir)
cd(here);
made = dir(objdir);
for k = find(~[made.isdir])
  delete(fullfile(objdir, made(k).name));
end
rmdir(objdir);
end
