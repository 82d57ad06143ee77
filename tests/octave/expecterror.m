function expecterror(call, id, text)
  % Evaluates call in the caller's workspace and fails unless it raises an
  % error with identifier id whose message contains text.
  try
    evalin('caller', [call ';']);
  catch err
    assert(err.identifier, id);
    assert(~isempty(strfind(err.message, text)), ['message: ' err.message]);
    return;
  end
  error('no error raised by: %s', call);
end
